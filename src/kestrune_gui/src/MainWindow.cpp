// The installer's main window: start-up, exit, and the handlers that forward to the session.
#include "kestrune_gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QThread>
#include <QWindow>
#include <utility>

#include "kestrune_core/FolderStates.h"
#include "kestrune_core/KestruneSettings.h"
#include "kestrune_gui/AboutBox.h"
#include "kestrune_gui/ClickWatcher.h"
#include "kestrune_gui/InstallForm.h"
#include "kestrune_gui/KestruneLinks.h"
#include "kestrune_gui/LaunchOutcomes.h"
#include "kestrune_gui/ModCheckList.h"
#include "kestrune_gui/ProgramFont.h"
#include "platform/DisplayText.h"
#include "platform/FileDialogService.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxService.h"

namespace {

using platform::DisplayText;
using platform::PathText;

// Wayland lets no client window choose its own place on the screen.
bool CanPlaceItself() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Fills a line field and shows the start of its text.
void SetField(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
}

}  // namespace

TMain::TMain(kestrune::FolderLayout folders, MainWindowServices services, modcommon::FileSystem& fs,
             QWidget* parent)
    : QWidget(parent),
      m_boxes(services.boxes),
      m_dialogs(services.dialogs),
      m_launcher(services.launcher),
      m_run(fs) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Kestrune"));
    setWindowTitle(windowTitle() + QLatin1Char(' ') + DisplayText(kestrune::kProgramVersion));
    setFont(kestrunegui::ProgramFont());
    createControls();

    kestrune::SessionServices sessionServices;
    sessionServices.box = platform::BindMessageBoxes(m_boxes, this);
    sessionServices.startProgram = [this](const std::string& program,
                                          const std::string& parameters) {
        m_launcher.startWithParameterText(PathText(program), PathText(parameters));
    };
    sessionServices.openDocument = [this](const std::string& document,
                                          const std::vector<std::string>& browsers) {
        QStringList programs;
        for (const std::string& browser : browsers) {
            programs << PathText(browser);
        }
        return kestrunegui::ToLaunchResult(
            m_launcher.openDocument(DisplayText(document), programs));
    };
    sessionServices.fs = &fs;
    m_session = std::make_unique<kestrune::InstallerSession>(std::move(folders),
                                                             std::move(sessionServices));
    // The install window's runs commit through the installer service, with their record.
    m_run.SetCommitter(m_session->installer().Committer());

    m_session->StartupSettings();
    // The look places the window before the log conversion and the script detection may ask
    // or warn, so their boxes appear over it rather than at the screen's corner.
    if (m_session->skinned()) {
        applySkinnedLook();
    } else {
        applyPlainLook();
    }
    m_session->StartupModList();
    showSession();
    connectControls();
    m_folderWatcher.addPath(PathText(m_session->programFolder()));
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &TMain::programFolderChanged);
}

TMain::~TMain() {
    saveAtExit();
}

void TMain::saveAtExit() {
    if (m_saved) {
        return;
    }
    m_saved = true;
    m_session->Shutdown();
}

void TMain::setInstallForm(TInstallForm* installForm) {
    if (m_installForm != nullptr) {
        disconnect(m_installForm, nullptr, this, nullptr);
    }
    m_installForm = installForm;
    if (m_installForm != nullptr) {
        connect(m_installForm, &TInstallForm::runFinished, this, &TMain::runFinished);
    }
}

void TMain::connectControls() {
    connect(m_scriptPath, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_session->SetScriptPath(text.toStdString()); });
    connect(m_openYaBB, &QPushButton::clicked, this, &TMain::openYaBBClick);
    connect(m_openYaBB, &QPushButton::pressed, this,
            [this] { m_openYaBB->setIcon(QPixmap(QStringLiteral(":/OPENYABB_DOWN"))); });
    connect(m_openYaBB, &QPushButton::released, this,
            [this] { m_openYaBB->setIcon(QPixmap(QStringLiteral(":/OPENYABB"))); });
    connect(m_modFolder, &QComboBox::currentIndexChanged, this, &TMain::modFolderChange);

    connect(m_checkListBox1, &kestrunegui::ModCheckList::mousePressed, this,
            [this](bool ctrlHeld) { m_session->OnListMousePress(ctrlHeld); });
    connect(m_checkListBox1, &kestrunegui::ModCheckList::modClicked, this,
            &TMain::checkListBox1Click);
    connect(m_checkListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { checkListBox1ClickCheck(m_checkListBox1->row(item)); });
    m_checkListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_checkListBox1, &QWidget::customContextMenuRequested, this,
            &TMain::modListContextMenu);
    // Queued: the boxes a drop may ask must not hold up the program the files came from.
    connect(m_checkListBox1, &kestrunegui::ModCheckList::filesDropped, this,
            &TMain::modFilesDropped, Qt::QueuedConnection);
    connect(kestrunegui::ClickWatcher::Watch(m_modHomepage), &kestrunegui::ClickWatcher::clicked,
            this, [this] { m_session->OpenHomepage(); });

    connect(m_installMode1, &QRadioButton::toggled, this,
            [this](bool fast) { m_session->SetFastMode(fast); });
    connect(m_manualInstallation, &QPushButton::clicked, this, &TMain::manualInstallationClick);
    connect(m_clearLog, &QPushButton::clicked, this, [this] {
        m_session->ClearLog();
        showModList();
        showModStates();
    });
    auto showAbout = [this] {
        if (m_aboutBox != nullptr) {
            m_aboutBox->showAndRaise();
        }
    };
    connect(m_about, &QPushButton::clicked, this, showAbout);
    connect(kestrunegui::ClickWatcher::Watch(m_buttonHelp), &kestrunegui::ClickWatcher::clicked,
            this, showAbout);
    connect(m_exitButton, &QPushButton::clicked, this, &TMain::exitClick);
    connect(kestrunegui::ClickWatcher::Watch(m_buttonClose), &kestrunegui::ClickWatcher::clicked,
            this, &TMain::exitClick);
    connect(kestrunegui::ClickWatcher::Watch(m_buttonMinimize), &kestrunegui::ClickWatcher::clicked,
            this, &QWidget::showMinimized);
    connect(kestrunegui::ClickWatcher::Watch(m_getMoreMods), &kestrunegui::ClickWatcher::clicked,
            this, [this] { openDocument(std::string(kestrunegui::kMoreModsPage)); });
    connect(m_modEditor, &QPushButton::clicked, this, [this] { m_session->StartEditor(); });
}

void TMain::openDocument(const std::string& document) {
    m_session->OpenPage(document);
}

// --- Showing the session.

void TMain::showSession() {
    {
        const QScopedValueRollback<bool> showing(m_showing, true);
        SetField(m_scriptPath, DisplayText(m_session->scriptPath()));
        (m_session->fastMode() ? m_installMode1 : m_installMode2)->setChecked(true);
        if (m_modFolder->count() != static_cast<int>(m_session->folders().size())) {
            m_modFolder->clear();
            for (const std::string& folder : m_session->folders()) {
                m_modFolder->addItem(DisplayText(folder));
            }
        }
    }
    showModList();
    showModStates();
    showModInfo();
}

void TMain::showModList() {
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_modFolder->setCurrentIndex(m_session->selectedFolder());
    QStringList names;
    QList<bool> ticks;
    for (const kestrune::ModItem& mod : m_session->mods()) {
        names << DisplayText(mod.name);
        ticks << mod.ticked;
    }
    m_checkListBox1->setMods(names, ticks);
    m_checkListBox1->setCurrentRow(m_session->currentItem());
    m_label9->setText(DisplayText(m_session->counterText()));
}

// The files' word on each mod, beside the log's tick. Judging reads every mod and the forum
// files they edit, so it runs only when those or the log may have changed, not on every refresh.
void TMain::showModStates() {
    QStringList lines;
    QList<bool> disagree;
    m_waitingVersions.clear();
    for (const kestrune::ListedModState& listed : m_session->JudgeMods()) {
        lines << DisplayText(kestrune::StateLine(listed));
        disagree << !listed.agrees();
        m_waitingVersions.push_back(listed.waiting);
    }
    m_checkListBox1->setStates(lines, disagree);
}

void TMain::showModInfo() {
    const kestrune::ModInfoView& info = m_session->info();
    SetField(m_modName, DisplayText(info.name));
    SetField(m_modVersion, DisplayText(info.version));
    m_modDescription->setPlainText(platform::DisplayLines(info.description));
    SetField(m_modAuthor, DisplayText(info.author));
    SetField(m_modHomepage, DisplayText(info.homepage));
    SetField(m_modSteps, DisplayText(info.steps));
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_modFilesToEdit->clear();
    for (const std::string& line : info.filesToEdit) {
        m_modFilesToEdit->addItem(DisplayText(line));
    }
    // The closed list shows the header line.
    m_modFilesToEdit->setCurrentIndex(m_modFilesToEdit->count() > 0 ? 0 : -1);
}

// --- Handlers.

void TMain::openYaBBClick() {
    const QString initialFolder =
        m_session->scriptPath().empty() ? QString() : PathText(m_session->ForumFolder());
    std::optional<QString> chosen =
        m_dialogs.getOpenFileName(this, DisplayText(kestrune::kScriptDialogTitle), initialFolder,
                                  DisplayText(kestrune::kScriptDialogFilter));
    if (!chosen) {
        return;
    }
    SetField(m_scriptPath, *chosen);
    m_session->ChooseScript(chosen->toStdString());
    showSession();
}

void TMain::modFolderChange(int index) {
    if (m_showing) {
        return;
    }
    m_session->SelectFolder(index);
    showModList();
    showModStates();
}

void TMain::checkListBox1Click(int row) {
    if (m_showing || row < 0) {
        return;
    }
    m_session->SetCurrentItem(row);
    // A press on a tick box leaves the list's highlight where it was; it must be on the mod
    // that is parsed now, before a fault box can stop the press short.
    {
        const QScopedValueRollback<bool> showing(m_showing, true);
        m_checkListBox1->setCurrentRow(m_session->currentItem());
    }
    m_session->ShowModInfo();
    showModInfo();
}

void TMain::checkListBox1ClickCheck(int row) {
    if (m_showing || row < 0) {
        return;
    }
    const kestrune::TickDecision decision =
        m_session->OnTickChanged(row, m_checkListBox1->ticked(row), m_session->runFlag());
    showModList();
    if (decision == kestrune::TickDecision::Marked) {
        showModStates();
    }
    showModInfo();
    if (decision == kestrune::TickDecision::OpenInstallWindow) {
        runInstallWindow();
    } else {
        // A box on the way may have taken the focus; the next Space belongs to the list.
        m_checkListBox1->setFocus();
    }
}

void TMain::modFilesDropped(const QStringList& paths) {
    bool changed = false;
    for (const QString& path : paths) {
        changed = m_session->AddDroppedMod(platform::PathBytes(path)) || changed;
    }
    if (changed) {
        showModList();
        showModStates();
        showModInfo();
    }
    m_checkListBox1->setFocus();
}

void TMain::manualInstallationClick() {
    if (!m_session->ManualInstallation()) {
        return;
    }
    showModInfo();
    runInstallWindow();
}

void TMain::runInstallWindow() {
    if (m_installForm == nullptr || m_runShown) {
        return;
    }
    m_runShown = true;
    m_checkListBox1->setEnabled(false);
    // The run takes the files the check before it loaded: each file is read once.
    m_run.SetForumFiles(m_session->manualMode() ? nullptr : m_session->forumFiles());
    // The window tells when it has closed; a run that closes at once tells before this returns.
    m_installForm->startRun(m_session->currentMod(), m_session->MakeRunInputs(),
                            m_session->TextEditor());
}

void TMain::modListContextMenu(const QPoint& pos) {
    if (m_runShown) {
        return;
    }
    QModelIndex index = m_checkListBox1->indexAt(pos);
    // The menu key opens the menu of the current mod, wherever the mouse is.
    const int row = index.isValid() ? index.row() : m_checkListBox1->currentRow();
    if (row < 0) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ModListMenu"));
    // The versions the last judging found: the upgrade reads both files again before it runs.
    const auto& waiting = static_cast<size_t>(row) < m_waitingVersions.size()
                              ? m_waitingVersions[static_cast<size_t>(row)]
                              : std::vector<kestrune::WaitingVersion>{};
    for (const kestrune::WaitingVersion& version : waiting) {
        const QString text = QStringLiteral("Upgrade to %1 (version %2)")
                                 .arg(DisplayText(version.name), DisplayText(version.version));
        menu.addAction(text, this, [this, row, name = version.name] { upgradeMod(row, name); });
    }
    if (menu.isEmpty()) {
        const bool installed = m_session->mods()[static_cast<size_t>(row)].ticked;
        menu.addAction(installed ? QStringLiteral("Upgrade to ... (no other version of this mod "
                                                  "waits in the folder)")
                                 : QStringLiteral("Upgrade to ... (only an installed mod can be "
                                                  "upgraded)"))
            ->setEnabled(false);
    }
    const QPoint at = index.isValid()
                          ? pos
                          : m_checkListBox1->visualItemRect(m_checkListBox1->item(row)).center();
    menu.exec(m_checkListBox1->viewport()->mapToGlobal(at));
}

void TMain::upgradeMod(int row, const std::string& newName) {
    if (m_installForm == nullptr || m_runShown) {
        return;
    }
    const bool ready = m_session->PrepareUpgrade(row, newName);
    showModList();
    showModInfo();
    if (!ready) {
        showModStates();
        m_checkListBox1->setFocus();
        return;
    }
    m_runShown = true;
    m_upgradeShown = true;
    m_checkListBox1->setEnabled(false);
    // Nothing is written until the window closes, as with a tick's run.
    m_installForm->showPrepared(m_session->upgradeView(), [this] { m_session->FinishUpgrade(); });
}

void TMain::runFinished(const kestrune::FinishResult& result) {
    if (!m_runShown) {
        return;
    }
    m_runShown = false;
    if (std::exchange(m_upgradeShown, false)) {
        showModList();
        showModStates();
        showModInfo();
        m_checkListBox1->setEnabled(true);
        m_checkListBox1->setFocus();
        return;
    }
    m_run.SetForumFiles(nullptr);
    m_session->AfterRun(
        {m_run.CurrentStep(), m_run.ErrorCount(), result.writeFailure, result.recorded});
    showModList();
    showModStates();
    m_checkListBox1->setEnabled(true);
    // Disabling the list passed its focus on to the next control; it comes back, so that the
    // next Space ticks the next mod rather than a radio button.
    m_checkListBox1->setFocus();
}

void TMain::programFolderChanged() {
    // A run's own commit is read back when its window closes.
    if (m_runShown || m_showing || !m_session->ReloadLog()) {
        return;
    }
    showModList();
    showModStates();
}

void TMain::exitClick() {
    hide();
    QCoreApplication::quit();
}

// --- Window events.

void TMain::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_background.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_background);
    }
}

void TMain::mousePressEvent(QMouseEvent* event) {
    if (childAt(event->position().toPoint()) != nullptr) {
        // A press that a control let through (a label, say) starts no drag, and ends any
        // earlier one.
        m_drag.Release();
    } else {
        m_drag.Press(pos(), event->globalPosition().toPoint());
    }
    QWidget::mousePressEvent(event);
}

void TMain::mouseMoveEvent(QMouseEvent* event) {
    std::optional<QPoint> to = m_drag.Move(event->globalPosition().toPoint(), event->buttons());
    if (to) {
        if (*to != pos()) {
            move(*to);
            // Lets the window manager catch up before the next step of the drag.
            QThread::msleep(10);
        }
        // Where a window can't place itself (Wayland), the compositor must drag it. Elsewhere
        // our own drag is the exact one: a window manager asked at the press keeps moving the
        // window after a quick click, and asked later it drops the movement so far.
        if (event->buttons() == Qt::LeftButton && !CanPlaceItself() && windowHandle() != nullptr &&
            windowHandle()->startSystemMove()) {
            m_drag.Release();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void TMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        m_drag.Release();
    }
    QWidget::mouseReleaseEvent(event);
}

void TMain::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program even while the about box is open.
    event->accept();
    QCoreApplication::quit();
}
