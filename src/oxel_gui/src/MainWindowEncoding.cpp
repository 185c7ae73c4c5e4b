// The mod's encoding in the window: the status bar names it, a command switches it, and
// typed text it can't hold asks to switch to UTF-8 or is taken back.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/FieldText.h"
#include "oxel_gui/MainWindow.h"

namespace {

// The name is copied with its explicit size, so the string_view needs no terminating null.
QString EncodingText(modcommon::TextEncoding encoding) {
    const std::string_view name = oxel::EncodingName(encoding);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Swaps the two encodings, so Latin1 gives Utf8 and Utf8 gives Latin1; any other value also gives
// Utf8.
modcommon::TextEncoding Other(modcommon::TextEncoding encoding) {
    return encoding == modcommon::TextEncoding::Utf8 ? modcommon::TextEncoding::Latin1
                                                     : modcommon::TextEncoding::Utf8;
}

// The caret back where it was, or at the end when the text is now shorter.
void SetPlainTextKeepingCaret(QPlainTextEdit& field, const QString& text) {
    // The caret position is taken before setPlainText moves it. When the new text is shorter, it
    // is clamped: a caret at 10 in a 6-character text goes to 6.
    const int position = field.textCursor().position();
    field.setPlainText(text);
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(text.size())));
    field.setTextCursor(cursor);
}

}  // namespace

// Returns true only when the user answers Yes. When a risk is given it is added as an extra line
// and No becomes the default button, so Enter alone does not switch.
bool TFormMain::askSwitchToUtf8(const std::string& what, const std::string& noMeans,
                                const std::string& risk) {
    modcommon::BoxRequest request{
        modcommon::BoxKind::Warning, modcommon::BoxButtons::YesNo, std::string(oxel::kProgramTitle),
        "This mod's text is single-byte, which cannot hold " + what + ".\r\n" +
            (risk.empty() ? "" : risk + "\r\n") + "Switch the mod to UTF-8? (No " + noMeans + ".)"};
    if (!risk.empty()) {
        request.defaultButton = modcommon::BoxAnswer::No;
    }
    return m_box(request) == modcommon::BoxAnswer::Yes;
}

// Succeeds only when the user agrees and the document actually changes its encoding. Callers then
// convert the typed text again.
bool TFormMain::switchToHoldTypedText() {
    return askSwitchToUtf8("the character just typed", "takes the typing back") &&
           changeEncoding(modcommon::TextEncoding::Utf8);
}

// m_reencoding is held true during ChangeEncoding and then restored to its previous value, not to
// false, so an outer caller that had set it keeps it set.
bool TFormMain::changeEncoding(modcommon::TextEncoding encoding) {
    const bool reencoding = m_reencoding;
    m_reencoding = true;
    const bool changed = m_doc.ChangeEncoding(encoding);
    m_reencoding = reencoding;
    return changed;
}

// Writes the selected node's stored texts back into the fields. m_fillingFields is set during the
// writing so that SaveRightNow, reached through the fields' change signals, returns early and does
// not store them again.
void TFormMain::restoreInputFields() {
    const oxel::ActionNode* node = m_doc.Selected();
    if (node == nullptr) {
        return;
    }
    const bool filling = m_fillingFields;
    m_fillingFields = true;
    const oxel::TItem& item = node->Item();
    if (oxel::IsActionKind(item.Kind)) {
        SetPlainTextKeepingCaret(*m_actionsTab->searchEdit(), toField(item.SearchText));
        SetPlainTextKeepingCaret(*m_actionsTab->actionEdit(), toField(item.ActionText));
    } else {
        // A line edit's caret is put back at the old position.
        const int position = m_actionsTab->fileToEditEdit()->cursorPosition();
        m_actionsTab->fileToEditEdit()->setText(toField(item.FileToEdit));
        m_actionsTab->fileToEditEdit()->setCursorPosition(position);
    }
    m_fillingFields = filling;
}

void TFormMain::actSwitchEncodingExecute() {
    const modcommon::TextEncoding target = Other(m_doc.Encoding());
    // ChangeEncoding refuses when some text can't be held in the target encoding. The message then
    // names the first such character and its field, or just "a character" when none is reported.
    if (!changeEncoding(target)) {
        const std::optional<oxel::TextNotHeld> notHeld = m_doc.FirstTextNotHeld(target);
        const std::string where =
            notHeld ? "\"" + notHeld->character + "\" in " + notHeld->field : "a character";
        m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok,
               std::string(oxel::kProgramTitle),
               "This mod holds " + where +
                   ", which single-byte text cannot hold; it stays UTF-8.\r\n"
                   "Take that character out first to switch it to single-byte."});
    }
    // The label and the command caption are refreshed whether or not the switch succeeded.
    showEncoding();
}

void TFormMain::showEncoding() {
    const modcommon::TextEncoding encoding = m_doc.Encoding();
    m_encodingLabel->setText(EncodingText(encoding));
    m_actSwitchEncoding->setText(tr("Switch Text to %1").arg(EncodingText(Other(encoding))));
}

// The tree model is told of the new encoding too, so its captions are decoded with it.
void TFormMain::EncodingChanged() {
    m_model->setEncoding(m_doc.Encoding());
    showEncoding();
}
