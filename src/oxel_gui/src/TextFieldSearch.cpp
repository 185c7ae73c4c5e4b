// Find Next and Replace over line edits and plain-text edits.
#include "oxel_gui/TextFieldSearch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <algorithm>

#include "oxel_gui/FieldText.h"

namespace oxelgui {
namespace {

// The text with positions as the field's cursor counts them.
QString TextOf(QWidget& field) {
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        return line->text();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        return RawText(*plain);
    }
    // Any other widget has no searchable text, so every search in it finds nothing.
    return {};
}

// Selects length characters from start. For a plain-text edit the anchor goes to start and the
// position to the end, then the view scrolls to show it. Other widgets are left alone.
void SelectRange(QWidget& field, int start, int length) {
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        line->setSelection(start, length);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    }
}

}  // namespace

// Searches forward, case-sensitively, from just after the current selection, or from the start of
// the text when nothing is selected. Returns -1 for an empty needle or when no match follows, and
// never wraps round. Example: in "abcabc" with 0..3 selected and needle "abc", the search starts
// at 3 and returns 3; with 3..6 selected it starts at 6 and returns -1.
int FindNextPosition(const QString& text, int selectionStart, int selectionLength,
                     const QString& needle) {
    if (needle.isEmpty()) {
        return -1;
    }
    const int from = selectionLength > 0 ? selectionStart + selectionLength : 0;
    // A start past the end of the text finds nothing.
    if (from > text.size()) {
        return -1;
    }
    return static_cast<int>(text.indexOf(needle, from, Qt::CaseSensitive));
}

// Replace always takes the first match in the whole text, wherever the cursor is; it returns -1
// for an empty needle or when there is no match.
int ReplacePosition(const QString& text, const QString& needle) {
    if (needle.isEmpty()) {
        return -1;
    }
    return static_cast<int>(text.indexOf(needle, 0, Qt::CaseSensitive));
}

// Reads the selection in the field's own terms and searches after it. On a match it focuses the
// field and selects the match, so the next call continues past it. With no match the selection
// stays as it was.
bool FindNextInField(QWidget& field, const QString& needle) {
    int start = 0;
    int length = 0;
    if (auto* line = qobject_cast<QLineEdit*>(&field)) {
        start = line->selectionStart();
        length = static_cast<int>(line->selectedText().size());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&field)) {
        const QTextCursor cursor = plain->textCursor();
        start = cursor.selectionStart();
        length = cursor.selectionEnd() - cursor.selectionStart();
    } else {
        return false;
    }
    const int found = FindNextPosition(TextOf(field), start, length, needle);
    if (found < 0) {
        return false;
    }
    field.setFocus();
    SelectRange(field, found, static_cast<int>(needle.size()));
    return true;
}

// A read-only field is reported before any search. Otherwise the first match is selected and the
// replacement is typed over it through the widget's own editing calls.
ReplaceResult ReplaceInField(QWidget& field, const QString& needle, const QString& replacement) {
    auto* line = qobject_cast<QLineEdit*>(&field);
    auto* plain = qobject_cast<QPlainTextEdit*>(&field);
    if ((line != nullptr && line->isReadOnly()) || (plain != nullptr && plain->isReadOnly())) {
        return ReplaceResult::ReadOnly;
    }
    const int found = ReplacePosition(TextOf(field), needle);
    if (found < 0) {
        return ReplaceResult::NotFound;
    }
    SelectRange(field, found, static_cast<int>(needle.size()));
    if (line != nullptr) {
        line->insert(replacement);
    } else if (plain != nullptr) {
        // textCursor() returns a cursor over the same document that carries the selection
        // SelectRange just set, so insertText replaces the match.
        plain->textCursor().insertText(replacement);
    }
    return ReplaceResult::Replaced;
}

// Returns where the dialog's top-left should go so that it no longer covers found. Non-overlapping
// positions are left unchanged; otherwise the first that fits on screen is taken: below, above,
// right, then left. Example: match bottom 99, dialog 200 high, screen bottom 1079: below = 99+1+8
// = 108, and 108+199 = 307 fits, so y becomes 108.
QPoint PlaceAside(const QRect& dialog, const QRect& found, const QRect& screen) {
    if (!dialog.intersects(found)) {
        return dialog.topLeft();
    }
    constexpr int kGap = 8;
    // Keeps the dialog on screen along one axis. The max keeps the range valid when the dialog is
    // larger than the screen, pinning it to the left or top edge.
    auto clampX = [&](int x) {
        return std::clamp(x, screen.left(),
                          std::max(screen.left(), screen.right() - dialog.width() + 1));
    };
    auto clampY = [&](int y) {
        return std::clamp(y, screen.top(),
                          std::max(screen.top(), screen.bottom() - dialog.height() + 1));
    };
    const int below = found.bottom() + 1 + kGap;
    if (below + dialog.height() - 1 <= screen.bottom()) {
        return {clampX(dialog.x()), below};
    }
    const int above = found.top() - kGap - dialog.height();
    if (above >= screen.top()) {
        return {clampX(dialog.x()), above};
    }
    const int right = found.right() + 1 + kGap;
    if (right + dialog.width() - 1 <= screen.right()) {
        return {right, clampY(dialog.y())};
    }
    // Left is the last resort and is clamped, so the dialog may still overlap the match when
    // nothing else fits.
    return {clampX(found.left() - kGap - dialog.width()), clampY(dialog.y())};
}

// For a plain-text edit, joins the cursor rectangles at both ends of the selection in viewport
// coordinates and maps them to global ones, so the result spans from the first to the last
// selected line.
QRect SelectionOnScreen(const QWidget& field) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&field)) {
        const QTextCursor cursor = plain->textCursor();
        QTextCursor start = cursor;
        start.setPosition(cursor.selectionStart());
        QTextCursor end = cursor;
        end.setPosition(cursor.selectionEnd());
        const QRect local = plain->cursorRect(start).united(plain->cursorRect(end));
        return QRect(plain->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    // A line edit is one line: all of it.
    return QRect(field.mapToGlobal(QPoint(0, 0)), field.size());
}

// Does nothing until the dialog is shown and on a screen. frameGeometry includes the window frame,
// so both the comparison and the move work in frame coordinates.
void MoveAside(QWidget& dialog, const QWidget& field) {
    const QScreen* screen = dialog.screen();
    if (screen == nullptr || !dialog.isVisible()) {
        return;
    }
    const QRect frame = dialog.frameGeometry();
    const QPoint place = PlaceAside(frame, SelectionOnScreen(field), screen->availableGeometry());
    if (place != frame.topLeft()) {
        dialog.move(place);
    }
}

}  // namespace oxelgui
