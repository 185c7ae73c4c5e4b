// File > New From Changes in the real window, where it refuses: the dialog comes back with
// what was typed after an error or when there is nothing to make a mod of, and a name the
// forum's single-byte text can't hold asks before the mod becomes UTF-8.
#include <QLineEdit>
#include <optional>

#include "OxelWindowTestSupport.h"
#include "oxel_gui/NewFromChangesDialog.h"

namespace oxelgui::test {
namespace {

using modcommon::BoxAnswer;

// What one showing of the dialog found in its fields, and what the user then gives.
struct DialogTurn {
    std::string original, edited, name;  // given; empty keeps the field as it is
    bool accept = true;
};
const DialogTurn kCancel{"", "", "", false};

class NewFromChangesWindowTest : public OxelWindowTest {
  protected:
    // A single-byte forum: Post.pl prints "Café" in Latin-1.
    NewFromChangesWindowTest() {
        for (const char* folder : {"forum/", "edited/"}) {
            testsupport::WriteFile(m_dir.file(folder) + "YaBB.pl", "# YaBB\r\n");
            testsupport::WriteFile(m_dir.file(folder) + "Sources/Post.pl",
                                   "sub post {\r\n    print 'Caf\xE9';\r\n}\r\n");
        }
    }
    void editCopy() {
        testsupport::WriteFile(m_dir.file("edited/Sources/Post.pl"),
                               "sub post {\r\n    print 'Caf\xE9 cr\xE8me';\r\n}\r\n");
    }
    // Runs the command with the dialog answered turn by turn; records what each showing held.
    void run(std::vector<DialogTurn> turns) {
        m_runNewFromChangesDialog = [this, turns](NewFromChangesDialog& dialog) {
            m_shown.push_back({dialog.originalField()->text().toStdString(),
                               dialog.editedField()->text().toStdString(),
                               dialog.nameField()->text().toStdString(), true});
            const size_t turn = m_shown.size() - 1;
            if (turn >= turns.size() || !turns[turn].accept) {
                return static_cast<int>(QDialog::Rejected);
            }
            const DialogTurn& given = turns[turn];
            auto put = [](QLineEdit* field, const std::string& text) {
                if (!text.empty()) {
                    field->setText(QString::fromStdString(text));
                }
            };
            put(dialog.originalField(), given.original);
            put(dialog.editedField(), given.edited);
            put(dialog.nameField(), given.name);
            return static_cast<int>(QDialog::Accepted);
        };
        makeWindow();
        ASSERT_TRUE(trigger("actNewFromChanges"));
    }

    std::vector<DialogTurn> m_shown;
};

TEST_F(NewFromChangesWindowTest, AFolderErrorBringsTheDialogBackWithWhatWasTyped) {
    run({{m_dir.file("nowhere/"), m_dir.file("edited/"), "Box"}, kCancel});
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[1].original, m_dir.file("nowhere/"));
    EXPECT_EQ(m_shown[1].edited, m_dir.file("edited/"));
    EXPECT_EQ(m_shown[1].name, "Box");
    ASSERT_EQ(m_boxes.texts().size(), 1u);
    EXPECT_EQ(m_boxes.texts()[0], "Could not compare the folders.\r\n" + m_dir.file("nowhere/") +
                                      ": not a folder\r\n\r\nPut the folder right in the "
                                      "dialog, which opens again.");
    EXPECT_TRUE(doc().Tree().Empty());
    EXPECT_FALSE(doc().Modified());
}

TEST_F(NewFromChangesWindowTest, AlikeFoldersMakeNoModAndSaySo) {
    run({{m_dir.file("forum/"), m_dir.file("edited/"), "Box"}, kCancel});
    ASSERT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].kind, modcommon::BoxKind::Information);
    EXPECT_EQ(m_boxes.texts()[0], "There are no changes between " + m_dir.file("forum/") + " and " +
                                      m_dir.file("edited/") +
                                      ": their files are alike. No mod was made.");
    EXPECT_EQ(m_shown.size(), 2u) << "back to the dialog";
    EXPECT_TRUE(doc().Tree().Empty());
    EXPECT_FALSE(doc().Modified());
}

// "Price €" on a single-byte forum: No goes back to the dialog to change the name, Yes makes
// the whole mod UTF-8; never UTF-8 bytes among single-byte ones.
TEST_F(NewFromChangesWindowTest, ANameTheForumsTextCantHoldAsksFirst) {
    struct Case {
        const char* name;
        BoxAnswer answer;
        std::vector<DialogTurn> turns;
        modcommon::TextEncoding encoding;
        std::string id;          // bytes
        std::string actionText;  // bytes
    };
    const std::string euroName = "Price \xE2\x82\xAC";
    const Case cases[] = {
        {"NoThenAnotherName",
         BoxAnswer::No,
         {{"", "", euroName}, {"", "", "Price EUR"}},
         modcommon::TextEncoding::Latin1,
         "Price EUR",
         "    print 'Caf\xE9 cr\xE8me';"},
        {"YesMakesTheModUtf8",
         BoxAnswer::Yes,
         {{"", "", euroName}},
         modcommon::TextEncoding::Utf8,
         euroName,
         "    print 'Caf\xC3\xA9 cr\xC3\xA8me';"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editCopy();
        m_shown.clear();
        m_boxes.clear();
        m_boxes.queue(c.answer);
        std::vector<DialogTurn> turns = c.turns;
        turns.front().original = m_dir.file("forum/");
        turns.front().edited = m_dir.file("edited/");
        run(turns);

        ASSERT_GE(m_boxes.requests().size(), 1u);
        EXPECT_EQ(m_boxes.requests()[0].buttons, modcommon::BoxButtons::YesNo);
        EXPECT_NE(m_boxes.texts()[0].find("cannot hold \"\xE2\x82\xAC\" in the Mod Name"),
                  std::string::npos)
            << m_boxes.texts()[0];
        ASSERT_EQ(m_shown.size(), c.turns.size());
        if (m_shown.size() > 1) {
            EXPECT_EQ(m_shown[1].name, euroName) << "the name comes back to be changed";
        }
        EXPECT_EQ(doc().Encoding(), c.encoding);
        EXPECT_EQ(doc().Value(oxel::Property::Id), c.id);
        ASSERT_EQ(doc().Tree().Count(), 2);
        EXPECT_EQ(nodeAt(1)->Item().ActionText, c.actionText);
        destroyWindow();
    }
}

}  // namespace
}  // namespace oxelgui::test
