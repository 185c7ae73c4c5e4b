// The action tree's item model under QAbstractItemModelTester through every kind of change,
// and its drag-and-drop answers.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "oxel_core/Document.h"
#include "oxel_gui/ActionTreeModel.h"

namespace oxelgui::test {
namespace {

// What the model tester reports; it reports by warnings so that one test's fault does not
// end the others.
std::vector<std::string>& TesterFindings() {
    // A function-local static gives the free message handler, which cannot reach the fixture, a
    // place to write; each fixture clears it in its constructor.
    static std::vector<std::string> findings;
    return findings;
}

// Debug and info output is dropped; every other message is kept with its category in front, or
// with nothing before the colon when the context has no category.
void RecordTesterFindings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        TesterFindings().push_back(std::string(context.category ? context.category : "") + ": " +
                                   text.toStdString());
    }
}

class ActionTreeModelTest : public ::testing::Test {
  protected:
    ActionTreeModelTest() {
        // argc and argv are static because QGuiApplication keeps referring to them for as long as
        // it exists, which here is the whole test run.
        static int argc = 1;
        static char name[] = "model-test";
        static char* argv[] = {name, nullptr};
        // Only the first fixture creates the application; every later fixture reuses it.
        if (QCoreApplication::instance() == nullptr) {
            // Never destroyed, like the window tests' application.
            new QGuiApplication(argc, argv);
        }
        TesterFindings().clear();
        // The handler goes in before the tester is built, because the tester already checks the
        // model while it is being constructed.
        m_previousHandler = qInstallMessageHandler(RecordTesterFindings);
        // m_doc is declared before m_model and m_tester, so it is destroyed after both, and the
        // model never outlives its document.
        m_model = std::make_unique<ActionTreeModel>(m_doc);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The tester is reset first, so anything it reports while letting go of the model is still
    // recorded; only then is the previous handler restored, and each finding becomes a non-fatal
    // failure of this test.
    ~ActionTreeModelTest() override {
        m_tester.reset();
        qInstallMessageHandler(m_previousHandler);
        for (const std::string& finding : TesterFindings()) {
            ADD_FAILURE() << finding;
        }
    }

    oxel::ActionNode* file(const std::string& name) {
        return m_doc.Tree().Append(m_doc.Tree().Root(), oxel::FileItem(name),
                                   oxel::ReaderFileCaption(name));
    }
    // Every action gets the action text "x" and its kind's caption from KindTable.
    oxel::ActionNode* act(oxel::ActionNode* parent, int kind, const std::string& search) {
        return m_doc.Tree().Append(parent, oxel::ActionItem(kind, search, "x"),
                                   std::string(oxel::KindTable(kind).caption));
    }
    // The caller owns the returned mime data.
    std::unique_ptr<QMimeData> drag(const oxel::ActionNode* node) {
        return std::unique_ptr<QMimeData>(m_model->mimeData({m_model->indexOf(node)}));
    }

    QtMessageHandler m_previousHandler = nullptr;
    oxel::Document m_doc;
    std::unique_ptr<ActionTreeModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(ActionTreeModelTest, StaysConsistentThroughInsertsMovesChangesRemovalsAndResets) {
    oxel::ActionNode* post = file("Sources/Post.pl");
    oxel::ActionNode* a = act(post, oxel::kKindReplace, "a");
    act(post, oxel::kKindAddAfter, "b");
    oxel::ActionNode* display = file("Sources/Display.pl");
    oxel::ActionNode* c = act(display, oxel::kKindAddBefore, "c");
    ASSERT_EQ(m_model->rowCount(), 2);
    ASSERT_EQ(m_model->rowCount(m_model->indexOf(post)), 2);

    // Traced: a onto the Display.pl node becomes its last action, giving Post [b] and Display [c,
    // a]; c onto Post's first child b goes before it, giving Post [c, b] and Display [a]; then the
    // Display.pl node onto the Post.pl node moves before it, so Display comes first with 1 row and
    // Post keeps 2.
    EXPECT_TRUE(m_doc.DropNode(a, display));
    EXPECT_TRUE(m_doc.DropNode(c, m_doc.Tree().Root()->Child(0)->Child(0)));
    EXPECT_TRUE(m_doc.DropNode(display, post));
    EXPECT_EQ(m_model->index(0, 0).data().toString(), "<edit file> Sources/Display.pl");
    EXPECT_EQ(m_model->rowCount(m_model->indexOf(display)), 1);
    EXPECT_EQ(m_model->rowCount(m_model->indexOf(post)), 2);

    // The remaining steps touch a node's data, a save, a removal with children, a change of
    // encoding and a reset, each watched by the tester.
    m_doc.Select(a);
    EXPECT_TRUE(m_doc.ChangeKind(a, oxel::kKindAddAfter));
    m_doc.SaveRightNow("", "changed", "y");
    m_doc.DeleteNode(post);
    EXPECT_EQ(m_model->rowCount(), 1);
    m_model->setEncoding(modcommon::TextEncoding::Latin1);
    m_doc.ClearAllValue();
    EXPECT_EQ(m_model->rowCount(), 0);
}

TEST_F(ActionTreeModelTest, ShowsCaptionsInTheModsEncodingAndTheKindsImage) {
    // The byte after "caf" is not valid UTF-8, so the default reading shows the replacement
    // character; read as Latin-1 the same byte becomes a letter of its own.
    oxel::ActionNode* node = file("caf\xE9.pl");
    EXPECT_EQ(m_model->data(m_model->indexOf(node)).toString(),
              QString::fromUtf8("<edit file> caf\xEF\xBF\xBD.pl"));
    m_model->setEncoding(modcommon::TextEncoding::Latin1);
    EXPECT_EQ(m_model->data(m_model->indexOf(node)).toString(),
              QString::fromUtf8("<edit file> caf\xC3\xA9.pl"));
    // The decoration role holds the kind's image as a QIcon.
    EXPECT_EQ(m_model->data(m_model->indexOf(node), Qt::DecorationRole).userType(),
              QMetaType::QIcon);
}

TEST_F(ActionTreeModelTest, AcceptsOnlyTheDropsTheRulesAllow) {
    oxel::ActionNode* post = file("Post.pl");
    oxel::ActionNode* a = act(post, oxel::kKindReplace, "a");
    oxel::ActionNode* display = file("Display.pl");
    oxel::ActionNode* c = act(display, oxel::kKindAddBefore, "c");
    struct Case {
        const char* name;
        oxel::ActionNode* dragged;
        int row;  // -1: onto `target`; else before the child `row` of `target`
        oxel::ActionNode* target;
        Qt::DropAction action;
        bool accepted;
    };
    // By these rows an action may drop onto a file, onto any action or before a child, while a
    // file may drop only onto a file; drops onto the node itself, onto an invalid index, or as a
    // copy are refused.
    for (const Case& k : {Case{"action onto its own file", a, -1, post, Qt::MoveAction, true},
                          Case{"action onto an action", a, -1, c, Qt::MoveAction, true},
                          Case{"action before a child", a, 0, display, Qt::MoveAction, true},
                          Case{"file onto a file", display, -1, post, Qt::MoveAction, true},
                          Case{"file onto an action", display, -1, a, Qt::MoveAction, false},
                          Case{"onto itself", a, -1, a, Qt::MoveAction, false},
                          Case{"onto nothing", a, -1, nullptr, Qt::MoveAction, false},
                          Case{"copying", a, -1, post, Qt::CopyAction, false}}) {
        const std::unique_ptr<QMimeData> data = drag(k.dragged);
        EXPECT_EQ(
            m_model->canDropMimeData(data.get(), k.action, k.row, 0, m_model->indexOf(k.target)),
            k.accepted)
            << k.name;
    }

    // Data of another model, or of nothing, is refused.
    oxel::Document other;
    // The other model is built before its node exists and still yields mime data for it, which
    // this model refuses because the data is not its own.
    ActionTreeModel otherModel(other);
    other.Tree().Append(other.Tree().Root(), oxel::FileItem("x"), "x");
    std::unique_ptr<QMimeData> foreign(otherModel.mimeData({otherModel.index(0, 0)}));
    EXPECT_FALSE(
        m_model->canDropMimeData(foreign.get(), Qt::MoveAction, -1, 0, m_model->indexOf(post)));
    // Mime data with no formats is refused by dropMimeData too, and none of the refused drops sets
    // Modified.
    QMimeData empty;
    EXPECT_FALSE(m_model->dropMimeData(&empty, Qt::MoveAction, -1, 0, m_model->indexOf(post)));
    EXPECT_FALSE(m_doc.Modified());

    // The Post.pl node already holds a at row 0, so c, dropped onto the file, becomes its last
    // action at row 1.
    const std::unique_ptr<QMimeData> data = drag(c);
    EXPECT_TRUE(m_model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, m_model->indexOf(post)));
    EXPECT_EQ(c->Parent(), post);
    EXPECT_EQ(c->Row(), 1);
    EXPECT_TRUE(m_doc.Modified());
}

}  // namespace
}  // namespace oxelgui::test
