// The text fields the main window's tabs are made of, set up alike.
#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace oxelgui {

// A one-line field that holds a text of any length a mod needs: none is cut short.
QLineEdit* MakeLineEdit(QWidget* parent, const char* objectName);

// A multi-line field where the Tab key types a tab, as forum scripts are indented with them;
// `readOnly` makes it a view whose text can still be selected and copied.
QPlainTextEdit* MakeTextField(QWidget* parent, const char* objectName, bool wrap, bool readOnly);

// The selection stays visible when the widget loses the focus.
void KeepSelectionVisible(QWidget& widget);

}  // namespace oxelgui
