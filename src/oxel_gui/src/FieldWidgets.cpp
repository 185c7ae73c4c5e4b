/*
 * Factory helpers that build the editor's line edits and plain-text fields with object names, no
 * practical length limit, a chosen wrap mode and an optional read-only mode. Every text field also
 * keeps its selection highlighted after focus moves elsewhere.
 */
#include "oxel_gui/FieldWidgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <limits>

#include "oxel_gui/FieldText.h"

namespace oxelgui {

QLineEdit* MakeLineEdit(QWidget* parent, const char* objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    // QLineEdit's default limit is 32767 characters; raising it keeps long values from being cut
    // short.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPlainTextEdit* MakeTextField(QWidget* parent, const char* objectName, bool wrap, bool readOnly) {
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (readOnly) {
        MakeReadOnlyView(*field);
    }
    // Tab is typed into the field as a character instead of moving focus.
    field->setTabChangesFocus(false);
    KeepSelectionVisible(*field);
    return field;
}

// Copies the active highlight colours into the inactive group, so a selection looks the same with
// or without focus.
void KeepSelectionVisible(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    widget.setPalette(palette);
}

}  // namespace oxelgui
