// File > New From Changes...: asks for the original forum folder, the edited copy of it and a
// name for the mod. The comparison itself is oxelcheck::CompareFolders.
//
//   if (auto folders = oxelgui::AskChangeFolders(this, {forumFolder, "", ""}, dialogs, runner)) ...
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform {
class FileDialogService;
}

namespace oxelgui {

class NewFromChangesDialog final : public QDialog {
    Q_OBJECT

  public:
    NewFromChangesDialog(platform::FileDialogService& dialogs, const QString& originalFolder,
                         QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(NewFromChangesDialog)

    QLineEdit* originalField() const { return m_original; }
    QLineEdit* editedField() const { return m_edited; }
    QLineEdit* nameField() const { return m_name; }

  private:
    void browse(QLineEdit* field, const QString& title);
    void updateOk();

    platform::FileDialogService& m_dialogs;
    QLineEdit* m_original = nullptr;
    QLineEdit* m_edited = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};

// Shows the dialog modally and returns its result; tests replace it to drive the dialog.
using NewFromChangesRunner = std::function<int(NewFromChangesDialog& dialog)>;
int ExecNewFromChangesDialog(NewFromChangesDialog& dialog);

struct ChangeFolders {
    std::string original;
    std::string edited;
    std::string name;  // the new mod's name
};

// The dialog, its fields filled from `start` (at first the forum of the settings; after a
// refusal what the user gave, to be put right); nothing when it is cancelled.
std::optional<ChangeFolders> AskChangeFolders(QWidget* parent, const ChangeFolders& start,
                                              platform::FileDialogService& dialogs,
                                              const NewFromChangesRunner& run);

}  // namespace oxelgui
