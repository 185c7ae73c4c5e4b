// Oxel's main window: the menus, the toolbar, the status bar and the one set of commands,
// over six tabs that each hold their own widgets (the mod's properties, its action tree with
// the input fields, the preview, the forum file being patched, the check and About). The
// document and its rules live in oxel::Document; the window mirrors it (as its observer),
// forwards every edit and command to it, and wires the tabs to it.
//
//   TFormMain window(programPath, {boxes, dialogs, launcher, registry, desktop}, arguments);
//   window.show();   // settings are read, the first argument opened; written when destroyed
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "mod_common/FileSystem.h"
#include "mod_common/MessageBox.h"
#include "mod_common/ReadFile.h"
#include "mod_common/TextEncoding.h"
#include "oxel_core/Document.h"
#include "oxel_core/OxelSettings.h"
#include "oxel_gui/NewFromChangesDialog.h"
#include "oxel_gui/OptionDialogExecute.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMimeData;
class QTabWidget;
class QToolBar;

namespace platform {
class DesktopAssociation;
class FileDialogService;
class Launcher;
class MessageBoxService;
class RegistryStore;
}  // namespace platform

namespace oxelgui {
class AboutTab;
class ActionTreeModel;
class ActionsTab;
class CheckTab;
class ModPropertyTab;
class TextViewTab;
class FindDialog;
class ReplaceDialog;

// The services the main window asks; they must outlive it.
struct MainWindowServices {
    platform::MessageBoxService& boxes;
    platform::FileDialogService& dialogs;
    platform::Launcher& launcher;
    platform::RegistryStore& registry;                 // the file-type keys of the .mod association
    platform::DesktopAssociation& desktopAssociation;  // the same association on the desktop
    OptionDialogRunner runOptionDialog = ExecOptionDialog;
    NewFromChangesRunner runNewFromChangesDialog = ExecNewFromChangesDialog;
    // Receives every file the window writes (mods and the settings file).
    modcommon::FileSystem* fs = nullptr;
};

}  // namespace oxelgui

class TFormMain final : public QMainWindow, private oxel::DocumentObserver {
    Q_OBJECT

  public:
    // Runs the start-up: settings (or the forum path from path.cfg), the author fields, and
    // the first of `arguments` (the command line after the program) opened with its long
    // name. `programPath` is the program's own full path; its settings file lies beside it.
    TFormMain(std::string programPath, oxelgui::MainWindowServices services,
              const QStringList& arguments = {}, QWidget* parent = nullptr);
    // Writes the settings file.
    ~TFormMain() override;
    Q_DISABLE_COPY_MOVE(TFormMain)

    oxel::Document& document() { return m_doc; }
    const oxel::OxelSettings& settings() const { return m_settings; }
    oxelgui::ActionTreeModel& treeModel() { return *m_model; }
    oxelgui::CheckTab& checkTab() { return *m_checkTab; }
    // The encoding the mod is shown and written back in.
    modcommon::TextEncoding encoding() const { return m_doc.Encoding(); }

    // The find dialog's Find Next, the replace dialog's Find Next and Replace: they act on the
    // window's focused text field.
    void FindDialogFind(const QString& text);
    void ReplaceDialogFind(const QString& text);
    void ReplaceDialogReplace(const QString& text, const QString& replacement);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Building (MainWindowActions.cpp, MainWindowLayout.cpp).
    void createActions();
    void createMenus();
    void createToolBar();
    void createTabs();
    void createStatusBar();
    void connectFields();
    // Enabling, visibility and check marks of the commands, from the window's state.
    void updateActions();

    // Settings (MainWindowSettings.cpp).
    void loadSettings();
    void applyEditorFont();
    void saveSettings();
    void AutoFillInfo();
    void actOptionExecute();

    // Document commands (MainWindowFiles.cpp).
    void actNewExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    void CheckModifiedAndOpen();
    void mmiFileClick();
    void MRUClick(const std::string& path);
    // The unsaved-changes guard: true when the command may go on.
    bool ConfirmUnsavedChanges();
    void showFileError(const char* what, const modcommon::FileFailure& error);
    void AssembleMod();
    void actKestruneExecute();
    // File > New From Changes (MainWindowFromChanges.cpp).
    void actNewFromChangesExecute();
    void WMDropFile(const QMimeData& dropped);

    // Editing (MainWindowEditing.cpp).
    void AddAction(int kind);
    void actDeleteActionExecute();
    void tvActionsSelectionChanged(oxel::ActionNode* node);
    void tvActionsChange();
    void syncTreeSelection();
    void SetInputFieldEnabled();
    void SaveRightNow();
    void ModPropertyChange(oxel::Property property);
    void actSearchAndReplaceExecute(int kind);
    void actBrowseFileToEditExecute();
    void loadEditingFile(const oxel::ActionNode* fileNode);
    void showEditingFile(const std::string& path);
    void UpdateStepStatus();
    void PageControl1Change();
    void showTreeMenu(const QPoint& pos);
    // Field text as the document's bytes, and back; nothing when the encoding can't hold it.
    QString toField(const std::string& bytes) const;
    std::optional<std::string> toBytes(const QString& text) const;
    // Asks whether a single-byte mod is to become UTF-8 to hold `what` ("the character just
    // typed"); `noMeans` says what No does. A `risk` of the switch is told, and makes No the
    // default. True for Yes; nothing is switched here.
    bool askSwitchToUtf8(const std::string& what, const std::string& noMeans,
                         const std::string& risk = {});
    // Typed text the mod's encoding can't hold: asks to switch the mod to UTF-8. True when
    // it did; false when the typing is to be taken back.
    bool switchToHoldTypedText();
    // The document re-encoded into `encoding`, the fields left as they are; false if refused.
    bool changeEncoding(modcommon::TextEncoding encoding);
    // Puts the selected node's texts back into the input fields, the caret where it was.
    void restoreInputFields();
    void actSwitchEncodingExecute();
    void showEncoding();

    // Search and the text fields' menu (MainWindowSearch.cpp).
    void actSearchExecute();
    void actReplaceExecute();
    // The focused widget when it is one of the six text fields.
    QWidget* focusedTextField() const;
    void showTextFieldMenu(QWidget* field, const QPoint& pos);
    void editCommand(const char* slot);

    // DocumentObserver.
    void PropertyChanged(oxel::Property property) override;
    void CaptionChanged() override;
    void ModifiedChanged() override;
    void SelectionChanged() override;
    void Cleared() override;
    void EncodingChanged() override;
    void LoadingEnded() override;

    std::string m_programPath;
    platform::MessageBoxService& m_boxes;
    platform::FileDialogService& m_dialogs;
    platform::Launcher& m_launcher;
    platform::RegistryStore& m_registry;
    platform::DesktopAssociation& m_desktopAssociation;
    oxelgui::OptionDialogRunner m_runOptionDialog;
    oxelgui::NewFromChangesRunner m_runNewFromChangesDialog;
    modcommon::FileSystem& m_fs;
    modcommon::MessageBoxFn m_box;

    oxel::Document m_doc;
    oxel::OxelSettings m_settings;
    // Declared after the document, which it observes, so it goes first.
    std::unique_ptr<oxelgui::ActionTreeModel> m_model;
    std::string m_openFileName;    // the open dialog's file name: what CheckModifiedAndOpen opens
    QString m_openDialogDir;       // where the open dialog starts (the browse command sets it)
    bool m_fillingFields = false;  // the program fills the fields: their handlers stay detached
    // Every text is being re-encoded: the fields keep their characters (one may hold a
    // character just typed that the document doesn't have yet), so none is refilled.
    bool m_reencoding = false;
    bool m_shownOnce = false;
    QPointer<QWidget> m_textFieldMenuField;

    QTabWidget* m_tabs = nullptr;
    oxelgui::ModPropertyTab* m_propertyTab = nullptr;
    oxelgui::ActionsTab* m_actionsTab = nullptr;
    oxelgui::TextViewTab* m_previewTab = nullptr;
    oxelgui::TextViewTab* m_editingFileTab = nullptr;
    oxelgui::CheckTab* m_checkTab = nullptr;
    oxelgui::AboutTab* m_aboutTab = nullptr;
    QLabel* m_stepLabel = nullptr;  // "Step #": hints never cover it
    QLabel* m_hintLabel = nullptr;
    QLabel* m_encodingLabel = nullptr;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_toolMenu = nullptr;
    QMenu* m_reopenMenu = nullptr;
    QMenu* m_addActionMenu = nullptr;
    QMenu* m_textFieldMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QToolBar* m_toolBar = nullptr;

    QAction* m_actNew = nullptr;
    QAction* m_actOpen = nullptr;
    QAction* m_actReopen = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actSaveAs = nullptr;
    QAction* m_actNewFromChanges = nullptr;
    QAction* m_actExit = nullptr;
    QAction* m_actAddEditFile = nullptr;
    QAction* m_actAddReplace = nullptr;
    QAction* m_actAddBefore = nullptr;
    QAction* m_actAddAfter = nullptr;
    QAction* m_actAddAction = nullptr;
    QAction* m_actDeleteAction = nullptr;
    QAction* m_actBrowseFileToEdit = nullptr;
    QAction* m_actEditCopy = nullptr;
    QAction* m_actEditCut = nullptr;
    QAction* m_actEditPaste = nullptr;
    QAction* m_actEditSelectAll = nullptr;
    QAction* m_actEditUndo = nullptr;
    QAction* m_actMemoDelete = nullptr;
    QAction* m_actOption = nullptr;
    QAction* m_actAbout = nullptr;
    QAction* m_actKestrune = nullptr;
    QAction* m_actSwitchEncoding = nullptr;
    QAction* m_actSearch = nullptr;
    QAction* m_actReplace = nullptr;
    QActionGroup* m_kindGroup = nullptr;
    QAction* m_actSearchAndReplace = nullptr;
    QAction* m_actSearchAndAddBefore = nullptr;
    QAction* m_actSearchAndAddAfter = nullptr;
    QAction* m_actTreeFullExpand = nullptr;
    QAction* m_actTreeFullCollapse = nullptr;

    QPointer<oxelgui::FindDialog> m_findDialog;
    QPointer<oxelgui::ReplaceDialog> m_replaceDialog;
};
