// The main window's settings: read at start-up and applied, changed by the options dialog,
// written when the window is destroyed.
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

#include "oxel_core/Font.h"
#include "oxel_gui/ActionsTab.h"
#include "oxel_gui/CheckTab.h"
#include "oxel_gui/EditorFont.h"
#include "oxel_gui/MainWindow.h"
#include "oxel_gui/ModPropertyTab.h"
#include "oxel_gui/TextViewTab.h"

void TFormMain::loadSettings() {
    // Keys that are missing keep the window's current geometry, which its layout set up.
    m_settings.left = x();
    m_settings.top = y();
    m_settings.width = width();
    m_settings.height = height();
    oxel::LoadStartupSettings(m_programPath, m_settings, oxel::Font{});

    // The same rectangle as saved: the window's inner geometry, which a window manager's
    // frame does not shift.
    setGeometry(m_settings.left, m_settings.top, m_settings.width, m_settings.height);
    switch (m_settings.state) {
        case 0:
            setWindowState(Qt::WindowNoState);
            break;
        case 1:
            setWindowState(Qt::WindowMinimized);
            break;
        case 2:
            setWindowState(Qt::WindowMaximized);
            break;
        default:
            break;
    }
    m_actionsTab->setTreeWidth(m_settings.treeWidth);
    applyEditorFont();
}

void TFormMain::applyEditorFont() {
    for (QPlainTextEdit* field :
         {m_actionsTab->searchEdit(), m_actionsTab->actionEdit(), m_previewTab->view(),
          m_editingFileTab->view(), m_propertyTab->descriptionEdit()}) {
        oxelgui::ApplyEditorFont(*field, m_settings.editorFont);
        // Forum scripts are indented with tabs; four blanks wide keeps deep code in view.
        field->setTabStopDistance(4 *
                                  QFontMetricsF(field->font()).horizontalAdvance(QLatin1Char(' ')));
    }
}

void TFormMain::saveSettings() {
    // Parts never shown have not been laid out: their sizes are still the settings'.
    if (const std::optional<int> treeWidth = m_actionsTab->treeWidth()) {
        m_settings.treeWidth = *treeWidth;
    }
    if (m_shownOnce) {
        const QRect bounds = (isMaximized() || isMinimized()) && normalGeometry().isValid()
                                 ? normalGeometry()
                                 : geometry();
        m_settings.left = bounds.x();
        m_settings.top = bounds.y();
        m_settings.width = bounds.width();
        m_settings.height = bounds.height();
        m_settings.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    }
    if (const auto error =
            oxel::SaveSettings(oxel::SettingsPathFor(m_programPath), m_settings, m_fs)) {
        m_box({modcommon::BoxKind::Error, modcommon::BoxButtons::Ok,
               std::string(oxel::kProgramTitle),
               "Cannot create file \"" + error->path + "\". " + error->reason});
    }
}

void TFormMain::AutoFillInfo() {
    m_doc.SetValue(oxel::Property::Author,
                   oxel::InModEncoding(m_settings.yourName, m_doc.Encoding()));
    m_doc.SetValue(oxel::Property::Homepage,
                   oxel::InModEncoding(m_settings.yourHomepage, m_doc.Encoding()));
    m_doc.SetModified(false);
}

void TFormMain::actOptionExecute() {
    oxelgui::OptionServices services{
        m_dialogs, m_box, m_programPath, m_registry, m_desktopAssociation, m_runOptionDialog};
    const std::optional<QFont> font = oxelgui::RunOptionsAndAssociation(
        this, m_settings, m_actionsTab->searchEdit()->font(), services);
    if (font) {
        m_settings.editorFont = oxelgui::FromQFont(*font, m_settings.editorFont);
        applyEditorFont();
    }
    // The forum script and the installer may have moved.
    updateActions();
    m_checkTab->scheduleCheck();
}
