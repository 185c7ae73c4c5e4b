// The main window's start-up and end, its mirror of the document, and window events.
#include "oxel_gui/MainWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QTreeView>
#include <QUrl>

#include "oxel_core/Paths.h"
#include "oxel_gui/ActionTreeModel.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/CheckTab.h"
#include "oxel_gui/FieldText.h"
#include "oxel_gui/ModPropertyTab.h"
#include "oxel_gui/TextViewTab.h"
#include "platform/DisplayText.h"
#include "platform/MessageBoxService.h"

namespace oxelgui {

namespace {

// The local files a drag carries; empty for anything else (our own tree's node drags).
QStringList DroppedFiles(const QMimeData& data) {
    QStringList files;
    if (!data.hasUrls()) {
        return files;
    }
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

}  // namespace
}  // namespace oxelgui

TFormMain::TFormMain(std::string programPath, oxelgui::MainWindowServices services,
                     const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent),
      m_programPath(std::move(programPath)),
      m_boxes(services.boxes),
      m_dialogs(services.dialogs),
      m_launcher(services.launcher),
      m_registry(services.registry),
      m_desktopAssociation(services.desktopAssociation),
      m_runOptionDialog(std::move(services.runOptionDialog)),
      m_runNewFromChangesDialog(std::move(services.runNewFromChangesDialog)),
      m_fs(services.fs != nullptr ? *services.fs : modcommon::DefaultFileSystem()) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(oxel::kProgramTitle.data(),
                                       static_cast<qsizetype>(oxel::kProgramTitle.size())));
    setWindowIcon(QIcon(QStringLiteral(":/OXEL_ICON")));
    m_box = platform::BindMessageBoxes(m_boxes, this);
    m_model = std::make_unique<oxelgui::ActionTreeModel>(m_doc);

    createActions();
    createMenus();
    createToolBar();
    createTabs();
    connectFields();
    // Files dragged from the desktop: each starts another Oxel.
    setAcceptDrops(true);
    m_doc.AddObserver(this);

    loadSettings();
    showEncoding();
    AutoFillInfo();
    if (!arguments.isEmpty()) {
        // A full path, so the recent-files list names the file from any working folder.
        const QString argument = QFileInfo(arguments.front()).absoluteFilePath();
        m_openFileName = oxel::ExpandShortName(platform::PathBytes(argument));
        CheckModifiedAndOpen();
    }
    SetInputFieldEnabled();
    updateActions();
    UpdateStepStatus();
}

TFormMain::~TFormMain() {
    // The child widgets outlive this body; their last signals must not reach a half-gone window.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    QObject::disconnect(m_model.get(), nullptr, this, nullptr);
    m_doc.RemoveObserver(this);
    // It observes the document, which goes before the child widgets do.
    delete m_checkTab;
    saveSettings();
}

bool TFormMain::event(QEvent* event) {
    // The main window would show hints as a status bar message, which hides the step panel.
    if (event->type() == QEvent::StatusTip && m_hintLabel != nullptr) {
        m_hintLabel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (ConfirmUnsavedChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_doc.SetModified(false);
    }
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!oxelgui::DroppedFiles(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event) {
    if (!oxelgui::DroppedFiles(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TFormMain::dropEvent(QDropEvent* event) {
    if (oxelgui::DroppedFiles(*event->mimeData()).isEmpty()) {
        return;
    }
    WMDropFile(*event->mimeData());
    event->acceptProposedAction();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // Files dropped on a field or the tree start instances too, instead of pasting
            // their names as text.
            auto* drop = static_cast<QDropEvent*>(event);
            if (oxelgui::DroppedFiles(*drop->mimeData()).isEmpty()) {
                break;
            }
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop) {
                WMDropFile(*drop->mimeData());
            }
            return true;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::PropertyChanged(oxel::Property property) {
    if (m_reencoding) {
        return;
    }
    const std::string& value = m_doc.Value(property);
    if (toBytes(m_propertyTab->text(property)) == value) {
        return;
    }
    const bool filling = m_fillingFields;
    m_fillingFields = true;
    m_propertyTab->setText(property, toField(value));
    m_fillingFields = filling;
}

void TFormMain::CaptionChanged() {
    setWindowTitle(platform::PathText(m_doc.Caption()));
}

void TFormMain::ModifiedChanged() {
    updateActions();
}

void TFormMain::SelectionChanged() {
    tvActionsChange();
    UpdateStepStatus();
}

void TFormMain::LoadingEnded() {
    UpdateStepStatus();
}

void TFormMain::Cleared() {
    const bool filling = m_fillingFields;
    m_fillingFields = true;
    m_actionsTab->clearFields();
    m_previewTab->view()->clear();
    m_editingFileTab->view()->clear();
    m_fillingFields = filling;
}
