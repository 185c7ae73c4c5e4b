// Finding and replacing text in one text field: exact, case-sensitive, forward only and never
// wrapping round.
//
//   if (oxelgui::FindNextInField(*memSearch, "print")) ...   // selects the next "print"
//   oxelgui::ReplaceInField(*memSearch, "a", "x");            // "a-b-a" becomes "x-b-a"
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace oxelgui {

// Where Find Next looks: from the end of a selection that is not empty, else from the
// beginning of the text (not from the caret). -1 when the text does not occur there.
int FindNextPosition(const QString& text, int selectionStart, int selectionLength,
                     const QString& needle);

// Where Replace works: the first occurrence in the whole text, whatever is selected.
int ReplacePosition(const QString& text, const QString& needle);

// `field` is a QLineEdit or a QPlainTextEdit. Selects the next occurrence, focuses the field and
// scrolls it into view; false (and nothing changes) when there is none.
bool FindNextInField(QWidget& field, const QString& needle);

enum class ReplaceResult { Replaced, NotFound, ReadOnly };

// Selects the first occurrence and types the replacement over it, so the field's change
// signals run as for typing. Read-only fields are left alone.
ReplaceResult ReplaceInField(QWidget& field, const QString& needle, const QString& replacement);

// Where a find or replace dialog (its frame, `dialog`) goes so that it does not cover the
// text just found (`found`), all in screen coordinates: where it is when it covers nothing,
// else just below the text, else just above it, else beside it, kept on `screen`.
QPoint PlaceAside(const QRect& dialog, const QRect& found, const QRect& screen);

// The selection of a line edit or plain-text edit on screen (the caret when nothing is
// selected).
QRect SelectionOnScreen(const QWidget& field);

// Moves the dialog off the field's selection.
void MoveAside(QWidget& dialog, const QWidget& field);

}  // namespace oxelgui
