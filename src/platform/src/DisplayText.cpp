/*
 * Converts core bytes and file paths to QString and back; paths go through QFile's name encoding.
 */
#include "platform/DisplayText.h"

#include <QByteArray>
#include <QFile>

#include "mod_common/TextEncoding.h"

namespace platform {

QString DisplayText(std::string_view bytes) {
    return QString::fromStdString(modcommon::DisplayUtf8(bytes));
}

QString DisplayLines(std::string_view bytes) {
    QString text = DisplayText(bytes);
    // Only CR LF pairs collapse; a lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString PathText(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace platform
