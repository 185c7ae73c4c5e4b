// Bytes to field text and back, with the document's encoding and CR LF line breaks.
#include "oxel_gui/FieldText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "oxel_core/ModEncoding.h"
#include "platform/DisplayText.h"

namespace oxelgui {

QString FieldText(std::string_view bytes, modcommon::TextEncoding encoding) {
    const auto size = static_cast<qsizetype>(bytes.size());
    QString text = encoding == modcommon::TextEncoding::Utf8
                       ? QString::fromUtf8(bytes.data(), size)
                       : QString::fromLatin1(bytes.data(), size);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::optional<std::string> FieldBytes(const QString& text, modcommon::TextEncoding encoding) {
    QString lines = text;
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return oxel::EncodeText(lines.toStdString(), encoding);
}

QString RawText(const QPlainTextEdit& field) {
    QString text = field.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString ViewText(std::string_view bytes) {
    QString text = platform::DisplayLines(bytes);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void MakeReadOnlyView(QPlainTextEdit& field) {
    // setReadOnly drops the keyboard from the interaction flags: set them after it.
    field.setReadOnly(true);
    field.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

}  // namespace oxelgui
