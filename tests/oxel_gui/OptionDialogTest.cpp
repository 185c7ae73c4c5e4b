// The options dialog driven through its real controls, and the Preference command around it:
// settings applied only on OK, the recent files trimmed, the association changed only when
// its setting changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../platform/ModalDriver.h"
#include "GuiTestApp.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "TestSupport.h"
#include "oxel_gui/EditorFont.h"
#include "oxel_gui/FileAssociation.h"
#include "oxel_gui/OptionDialog.h"
#include "oxel_gui/OptionDialogExecute.h"
#include "platform/MessageBoxService.h"
#include "platform/RegistryStore.h"

namespace {

using testsupport::ScriptedFileDialogs;

// Tests the options dialog TFormOption by clicking, typing and pressing keys on its named child
// controls, and tests the Preference command RunOptionsAndAssociation that wraps the dialog. Each
// fixture builds the dialog over m_settings, which starts as this SampleSettings value, together
// with a ScriptedFileDialogs. That object hands queued answers to the browse and font buttons and
// records every request it receives. PreferenceCommandTest replaces exec() with a runner lambda
// that acts on the dialog and returns its result. It also roots the registry and the desktop
// association in a temporary folder and collects the names of launched programs in m_runs.
// SampleSettings sets a Latin-1 homepage, the association off, and five recent files under a
// maximum of 10, so the encoding and trimming cases have data to work on.
oxel::OxelSettings SampleSettings() {
    oxel::OxelSettings settings;
    settings.forumScriptPath = "/srv/forum/cgi-bin/YaBB.pl";
    settings.installerPath = "/opt/kestrune/kestrune";
    settings.yourName = "Ann";
    settings.yourHomepage = "http://caf\xE9.example/";  // Latin-1, not UTF-8
    settings.association = false;
    settings.recentFiles.SetMax(10);
    for (const char* path : {"/m/a.mod", "/m/b.mod", "/m/c.mod", "/m/d.mod", "/m/e.mod"}) {
        settings.recentFiles.AppendLoaded(path);
    }
    return settings;
}

// Gathers every setting the dialog can change into one tuple, so a single EXPECT_EQ compares the
// state before and after. make_tuple stores decayed copies, so a saved snapshot does not follow
// later edits to m_settings.
auto Fields(const oxel::OxelSettings& s) {
    return std::make_tuple(s.forumScriptPath, s.installerPath, s.yourName, s.yourHomepage,
                           s.recentFiles.Max(), s.recentFiles.Items(), s.association, s.editorFont);
}

// Looks up a control by its object name. If no such control exists, it records a non-fatal failure
// that names the control and returns nullptr instead of aborting the test.
template <typename T>
T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (child == nullptr) {
        ADD_FAILURE() << "no control " << name;
    }
    return child;
}

class OptionDialogTest : public ::testing::Test {
  protected:
    // The dialog's widgets need a QApplication, so one is ensured before each test body runs.
    void SetUp() override { testsupport::EnsureApplication(); }

    // Builds the dialog over m_settings itself, with the editor font converted to a QFont and
    // m_dialogs as its picker service. Tests then read m_settings to see what OK or Cancel wrote
    // back.
    std::unique_ptr<TFormOption> MakeDialog() {
        return std::make_unique<TFormOption>(m_settings, oxelgui::ToQFont(m_settings.editorFont),
                                             m_dialogs);
    }

    // gtest builds a fresh fixture for each test, so every test starts from the sample values.
    oxel::OxelSettings m_settings = SampleSettings();
    ScriptedFileDialogs m_dialogs;
};

TEST_F(OptionDialogTest, ShowsTheSettingsInItsLayout) {
    auto dialog = MakeDialog();
    EXPECT_EQ(dialog->windowTitle(), "Option");
    // The size is expected to be 399 by 434, with minimum equal to maximum, so the user cannot
    // resize the dialog.
    EXPECT_EQ(dialog->size(), QSize(399, 434));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a fixed dialog frame";
    EXPECT_EQ(Child<QGroupBox>(*dialog, "gbGeneral")->title(), "General Settings");
    EXPECT_EQ(Child<QLabel>(*dialog, "lblMRUMax")->text(),
              "Maximum Number of MRU(Most Recent used file)  ");
    EXPECT_EQ(Child<QCheckBox>(*dialog, "cbAssociation")->text(),
              "Association with MOD file (*.mod)");
    EXPECT_EQ(Child<QToolButton>(*dialog, "btnBrowseYaBB")->toolTip(), "Browse");
    EXPECT_EQ(Child<QToolButton>(*dialog, "btnBrowseKestrune")->toolTip(), "Browse");
    EXPECT_TRUE(Child<QPushButton>(*dialog, "btnOK")->isDefault());

    EXPECT_EQ(Child<QLineEdit>(*dialog, "edtYaBB")->text(), "/srv/forum/cgi-bin/YaBB.pl");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "edtKestrune")->text(), "/opt/kestrune/kestrune");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "edtYourName")->text(), "Ann");
    // The stored homepage holds a Latin-1 byte, and the field is expected to show that character
    // as proper UTF-8 text.
    EXPECT_EQ(Child<QLineEdit>(*dialog, "edtYourHomepage")->text(),
              QString::fromUtf8("http://caf\xC3\xA9.example/"));
    // The caption is the family, a space, the point size and "Pt". The default oxel::Font in
    // SampleSettings is expected to produce this caption.
    EXPECT_EQ(Child<QLabel>(*dialog, "lblFont")->text(), "MS Sans Serif 8Pt");
    EXPECT_EQ(Child<QSpinBox>(*dialog, "udMRU")->value(), 10);
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "cbAssociation")->isChecked());
}

TEST_F(OptionDialogTest, OkAppliesEveryControl) {
    auto dialog = MakeDialog();
    auto* yabb = Child<QLineEdit>(*dialog, "edtYaBB");
    yabb->clear();
    // keyClicks sends real key events one character at a time, as a user typing would, instead of
    // calling setText.
    QTest::keyClicks(yabb, "/www/YaBB.cgi");
    auto* name = Child<QLineEdit>(*dialog, "edtYourName");
    // Text inserted into the field must come back into the settings as UTF-8 bytes.
    name->insert(QString::fromUtf8(" \xC3\xBC"));  // "ü": typed text is UTF-8
    auto* mru = Child<QSpinBox>(*dialog, "udMRU");
    // The new maximum of 4 is below the five stored recent files. The dialog itself only stores
    // the maximum.
    mru->setValue(4);
    // The checkbox starts unchecked, so one click turns the association on.
    QTest::mouseClick(Child<QCheckBox>(*dialog, "cbAssociation"), Qt::LeftButton);

    QTest::mouseClick(Child<QPushButton>(*dialog, "btnOK"), Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_settings.forumScriptPath, "/www/YaBB.cgi");
    EXPECT_EQ(m_settings.installerPath, "/opt/kestrune/kestrune");
    EXPECT_EQ(m_settings.yourName, "Ann \xC3\xBC");
    // The homepage was never edited, so it must keep its original Latin-1 byte instead of being
    // rewritten as UTF-8.
    EXPECT_EQ(m_settings.yourHomepage, "http://caf\xE9.example/") << "unedited bytes stay";
    EXPECT_EQ(m_settings.recentFiles.Max(), 4);
    EXPECT_EQ(m_settings.recentFiles.Items().size(), 5u) << "the caller trims the list";
    EXPECT_TRUE(m_settings.association);
}

TEST_F(OptionDialogTest, CancelAndEscapeLeaveEverySetting) {
    // Each entry pairs a name with the action that closes the dialog. SCOPED_TRACE adds that name
    // to any failure inside the loop.
    const std::vector<std::pair<const char*, std::function<void(TFormOption&)>>> ways = {
        {"Cancel",
         [](TFormOption& d) {
             QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
         }},
        {"Escape", [](TFormOption& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        // m_settings is never changed by a rejected dialog, so each round takes the same snapshot.
        const auto before = Fields(m_settings);
        auto dialog = MakeDialog();
        // The dialog is shown so that the later isVisible check proves that closing it hid it.
        dialog->show();
        Child<QLineEdit>(*dialog, "edtKestrune")->setText("/elsewhere");
        Child<QLineEdit>(*dialog, "edtYourHomepage")->setText("x");
        Child<QSpinBox>(*dialog, "udMRU")->setValue(0);
        Child<QCheckBox>(*dialog, "cbAssociation")->setChecked(true);
        // A font picked through the font button must also stay out of the settings when the dialog
        // is rejected.
        m_dialogs.queueFont(QFont("Serif", 20));
        Child<QPushButton>(*dialog, "btnSelectFont")->click();

        close(*dialog);

        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(Fields(m_settings), before);
    }
}

// One row per browse button. It holds the button and field names, the filter the picker must be
// asked with, and the scripted pick. It also holds the text the field must show afterwards.
struct BrowseCase {
    const char* name;
    const char* button;
    const char* field;
    QString filter;
    // nullopt makes the scripted picker behave as if the user cancelled it.
    std::optional<QString> picked;
    QString expected;
};

class OptionBrowseTest : public OptionDialogTest,
                         public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(OptionBrowseTest, PutsThePickedFileIntoItsField) {
    const BrowseCase& c = GetParam();
    auto dialog = MakeDialog();
    // The answer is queued before the click, because the picker consumes it while the click is
    // being handled.
    m_dialogs.queueOpen(c.picked);

    QTest::mouseClick(Child<QToolButton>(*dialog, c.button), Qt::LeftButton);

    // ASSERT stops the test here unless exactly one request was recorded, so calls()[0] below is
    // only read when it exists.
    ASSERT_EQ(m_dialogs.calls().size(), 1u);
    EXPECT_EQ(m_dialogs.calls()[0].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_EQ(m_dialogs.calls()[0].windowsFilter, c.filter);
    EXPECT_EQ(Child<QLineEdit>(*dialog, c.field)->text(), c.expected);
}

// Description and pattern alternate, separated by '|', and patterns within a pair are separated by
// ';'. The YaBB filter holds one pair and the Kestrune filter holds two.
const QString kYaBBFilter = "YaBB.pl, YaBB.cgi|YaBB.pl;YaBB.cgi";
const QString kKestruneFilter =
    "kestrune|kestrune|Kestrune.exe, KestruneJ.exe|Kestrune.exe;KestruneJ.exe";

// The last argument names each generated test after its row, for example
// Cases/OptionBrowseTest.PutsThePickedFileIntoItsField/YaBBCancelled.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionBrowseTest,
    ::testing::Values(BrowseCase{"YaBB", "btnBrowseYaBB", "edtYaBB", kYaBBFilter,
                                 QString("/new forum/YaBB.cgi"), "/new forum/YaBB.cgi"},
                      BrowseCase{"YaBBCancelled", "btnBrowseYaBB", "edtYaBB", kYaBBFilter,
                                 std::nullopt, "/srv/forum/cgi-bin/YaBB.pl"},
                      BrowseCase{"Kestrune", "btnBrowseKestrune", "edtKestrune", kKestruneFilter,
                                 QString("/usr/local/bin/kestrune"), "/usr/local/bin/kestrune"},
                      BrowseCase{"KestruneCancelled", "btnBrowseKestrune", "edtKestrune",
                                 kKestruneFilter, std::nullopt, "/opt/kestrune/kestrune"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OptionDialogTest, AChosenFontShowsAtOnceAndIsHandedOutOnOk) {
    auto dialog = MakeDialog();
    auto* label = Child<QLabel>(*dialog, "lblFont");
    QFont chosen("Serif", 14);
    chosen.setItalic(true);
    m_dialogs.queueFont(chosen);

    Child<QPushButton>(*dialog, "btnSelectFont")->click();

    ASSERT_EQ(m_dialogs.calls().size(), 1u);
    // The font picker must open on the font the dialog was built with.
    EXPECT_EQ(m_dialogs.calls()[0].initialFont, oxelgui::ToQFont(m_settings.editorFont));
    // The caption changes right away, before OK. Serif at 14 points gives "Serif 14Pt", and the
    // label itself takes on the chosen font, including italic.
    EXPECT_EQ(label->text(), "Serif 14Pt");
    EXPECT_EQ(label->font().family(), "Serif");
    EXPECT_TRUE(label->font().italic());
    // selectedFont is expected to equal the label's font, and the Preference command hands that
    // font out.
    EXPECT_EQ(dialog->selectedFont(), label->font());

    // A cancelled font dialog keeps the label's font and caption.
    m_dialogs.queueFont(std::nullopt);
    Child<QPushButton>(*dialog, "btnSelectFont")->click();
    EXPECT_EQ(label->text(), "Serif 14Pt");
    // Even after a font was chosen, m_settings still holds the default oxel::Font. The dialog only
    // returns the font through selectedFont.
    EXPECT_EQ(m_settings.editorFont, oxel::Font{}) << "the settings' font is the window's";
}

TEST_F(OptionDialogTest, TheRecentFilesMaximumStaysWithinZeroToThirtyTwo) {
    auto dialog = MakeDialog();
    auto* mru = Child<QSpinBox>(*dialog, "udMRU");
    EXPECT_EQ(mru->minimum(), 0);
    EXPECT_EQ(mru->maximum(), 32);
    mru->setValue(32);
    // QSpinBox does not wrap by default, so Up at 32 and Down at 0 must leave the value where it
    // is.
    QTest::keyClick(mru, Qt::Key_Up);
    EXPECT_EQ(mru->value(), 32);
    mru->setValue(0);
    QTest::keyClick(mru, Qt::Key_Down);
    EXPECT_EQ(mru->value(), 0);
}

// The Preference command, with the dialog driven by a test runner instead of exec().
class PreferenceCommandTest : public OptionDialogTest {
  protected:
    // The registry, the XDG data folder and the XDG config folder all live in the temporary
    // folder. The launcher lambda only records program names, so association work shows up as
    // files and as entries in m_runs.
    PreferenceCommandTest()
        : m_registry(m_dir.folder() + "registry/"),
          m_desktop(oxelgui::OxelDesktopIdentity(),
                    {m_dir.folder() + "data", m_dir.folder() + "config"},
                    [this](const std::string& program, const std::vector<std::string>&) {
                        m_runs.push_back(program);
                    }) {}

    // Calls the command with a runner that applies act to the dialog in place of exec() and
    // reports the dialog's result. The tests expect an empty font after Cancel and the dialog's
    // font after OK.
    std::optional<QFont> Run(std::function<void(TFormOption&)> act) {
        oxelgui::OptionServices services{m_dialogs,
                                         platform::BindMessageBoxes(m_boxes, nullptr),
                                         "/opt/oxel/oxel",
                                         m_registry,
                                         m_desktop,
                                         [act](TFormOption& dialog) {
                                             act(dialog);
                                             return dialog.result();
                                         }};
        // The starting font is Sans 9, so an OK without a font pick is expected to return Sans.
        return oxelgui::RunOptionsAndAssociation(nullptr, m_settings, QFont("Sans", 9), services);
    }
    // click() emits the button's signals directly, so the dialog does not need to be shown for
    // these helpers to work.
    static void ClickOk(TFormOption& d) { Child<QPushButton>(d, "btnOK")->click(); }
    static void ClickCancel(TFormOption& d) { Child<QPushButton>(d, "btnCancel")->click(); }
    static void ToggleAssociation(TFormOption& d) { Child<QCheckBox>(d, "cbAssociation")->click(); }

    // Members are built in declaration order. m_dir therefore exists before the registry and
    // desktop paths are taken from it, and m_runs exists before the recorder lambda in m_desktop
    // can push into it.
    testsupport::TempDir m_dir;
    platform::RegistryStore m_registry;
    std::vector<std::string> m_runs;
    platform::XdgAssociation m_desktop;
    testsupport::ScriptedMessageBoxes m_boxes;
};

TEST_F(PreferenceCommandTest, OkWithoutTouchingTheAssociationLeavesTheRegistryAlone) {
    const auto font = Run(ClickOk);

    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), "Sans");
    // The association setting did not change, so the tests expect no registry file, no XDG
    // folders, no launched programs and no message box.
    EXPECT_FALSE(std::filesystem::exists(m_registry.filePath()));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("data")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("config")));
    EXPECT_TRUE(m_runs.empty());
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(PreferenceCommandTest, CancelStillTrimsTheRecentFilesToTheUnchangedMaximum) {
    // The maximum is 3 against five stored items. The cancelled edit to 20 must not apply, yet the
    // command still cuts the list to the three most recently appended items, c, d and e.
    m_settings.recentFiles.SetMax(3);
    const auto font = Run([](TFormOption& d) {
        Child<QSpinBox>(d, "udMRU")->setValue(20);
        ToggleAssociation(d);
        ClickCancel(d);
    });

    EXPECT_FALSE(font.has_value());
    EXPECT_EQ(m_settings.recentFiles.Max(), 3);
    EXPECT_EQ(m_settings.recentFiles.Items(),
              (std::vector<std::string>{"/m/c.mod", "/m/d.mod", "/m/e.mod"}));
    // Cancel also discards the association toggle, and the registry must stay unwritten.
    EXPECT_FALSE(m_settings.association);
    EXPECT_FALSE(std::filesystem::exists(m_registry.filePath()));
}

TEST_F(PreferenceCommandTest, ALowerMaximumDropsTheOldestRecentFiles) {
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {2, {"/m/d.mod", "/m/e.mod"}},
        {0, {}},
    };
    for (const auto& [max, kept] : cases) {
        SCOPED_TRACE(max);
        // Each round resets the settings, because the previous Run already trimmed m_settings.
        m_settings = SampleSettings();
        // The init-capture is needed because a structured binding cannot be captured by a lambda
        // before C++20.
        Run([max = max](TFormOption& d) {
            Child<QSpinBox>(d, "udMRU")->setValue(max);
            ClickOk(d);
        });
        EXPECT_EQ(m_settings.recentFiles.Max(), max);
        EXPECT_EQ(m_settings.recentFiles.Items(), kept);
    }
}

TEST_F(PreferenceCommandTest, SwitchingTheAssociationRegistersAndRemovesIt) {
    Run([](TFormOption& d) {
        ToggleAssociation(d);
        ClickOk(d);
    });
    EXPECT_TRUE(m_settings.association);
    // No override cursor may be left behind after the association work.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_registry.defaultValue(".mod"), "modfile");
    EXPECT_EQ(m_registry.defaultValue("modfile"), "YaBB Mod File");
    // The icon entry is the program path followed by ",0". The open command is the program
    // followed by a quoted "%1", for example /opt/oxel/oxel "%1".
    EXPECT_EQ(m_registry.defaultValue("modfile\\DefaultIcon"), "/opt/oxel/oxel,0");
    EXPECT_EQ(m_registry.defaultValue("modfile\\shell\\open\\command"), "/opt/oxel/oxel \"%1\"");
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("data/applications/oxel.desktop")));
    // Registration must run both database updates, in this order.
    EXPECT_EQ(m_runs,
              (std::vector<std::string>{"update-mime-database", "update-desktop-database"}));

    // m_runs is cleared first, so the size check below counts only the programs launched by the
    // removal.
    m_runs.clear();
    Run([](TFormOption& d) {
        ToggleAssociation(d);
        ClickOk(d);
    });
    EXPECT_FALSE(m_settings.association);
    EXPECT_FALSE(m_registry.keyExists(".mod"));
    EXPECT_FALSE(m_registry.keyExists("modfile"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("data/applications/oxel.desktop")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("config/mimeapps.list")));
    // Removal launches the same two update programs again.
    EXPECT_EQ(m_runs.size(), 2u);
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(PreferenceCommandTest, ARefusedRegistryWriteIsShownAndTheSettingKept) {
    // A plain file sits where the registry folder should be, so creating keys beneath it fails.
    testsupport::WriteFile(m_dir.file("blocked"), "not a folder");
    platform::RegistryStore blocked(m_dir.file("blocked") + "/");
    oxelgui::OptionServices services{m_dialogs,
                                     platform::BindMessageBoxes(m_boxes, nullptr),
                                     "/opt/oxel/oxel",
                                     blocked,
                                     m_desktop,
                                     [](TFormOption& d) {
                                         ToggleAssociation(d);
                                         ClickOk(d);
                                         return d.result();
                                     }};

    // The default QFont is used because only the failure path matters here, not the returned font.
    oxelgui::RunOptionsAndAssociation(nullptr, m_settings, QFont(), services);

    EXPECT_TRUE(m_settings.association) << "saved at the end all the same";
    // The override cursor must be cleared even when the registry write fails.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, modcommon::BoxKind::Error);
    EXPECT_EQ(m_boxes.requests()[0].buttons, modcommon::BoxButtons::Ok);
    // rfind(prefix, 0) returns 0 only when the text starts with the prefix. That prefix is the
    // fixed sentence and the refused folder, and any text after it is not checked.
    EXPECT_EQ(
        m_boxes.requests()[0].text.rfind(
            "Could not associate .mod files with Oxel.\r\n" + m_dir.file("blocked") + "/\r\n", 0),
        0u)
        << m_boxes.requests()[0].text;
}

// These services are built without a runner, so the command shows the dialog itself. The callback
// given to WhenModalOpens receives the modal widget, checks that it is a TFormOption, edits the
// name and accepts the dialog with Return.
TEST_F(PreferenceCommandTest, TheRealDialogRunsModally) {
    oxelgui::OptionServices services{m_dialogs, platform::BindMessageBoxes(m_boxes, nullptr),
                                     "/opt/oxel/oxel", m_registry, m_desktop};
    platformtest::WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<TFormOption*>(modal);
        ASSERT_NE(dialog, nullptr);
        Child<QLineEdit>(*dialog, "edtYourName")->setText("Bob");
        QTest::keyClick(dialog, Qt::Key_Return);  // OK is the default button
    });

    const auto font =
        oxelgui::RunOptionsAndAssociation(nullptr, m_settings, QFont("Sans", 9), services);

    EXPECT_TRUE(font.has_value());
    EXPECT_EQ(m_settings.yourName, "Bob");
}

}  // namespace
