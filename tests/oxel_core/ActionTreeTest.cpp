// The action tree: ownership, look-ups, the change notifications and the drag-and-drop rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oxel_core/ActionTree.h"

namespace {

using oxel::ActionItem;
using oxel::ActionNode;
using oxel::ActionTree;
using oxel::FileItem;

// Logs every notification with the positions a QAbstractItemModel would pass on.
class Recorder : public oxel::ActionTreeObserver {
  public:
    // Each notification is appended in call order, and the tests compare the whole vector, so both
    // the order and the number of notifications are checked.
    std::vector<std::string> log;

    // Gives the root "root", a kind-0 (file) node its FileToEdit, and any other node its
    // SearchText. Because the fixture gives actions their name as search text, every node can be
    // named and found by a short label.
    static std::string Name(const ActionNode* node) {
        if (node->IsRoot()) {
            return "root";
        }
        return node->Item().Kind == 0 ? node->Item().FileToEdit : node->Item().SearchText;
    }
    // Logs the parent and the row the new node will take. Inserting at row 1 under A logs "insert
    // A:1" before the node exists, then "inserted x" once it does.
    void BeforeInsert(ActionNode* parent, int row) override {
        log.push_back("insert " + Name(parent) + ":" + std::to_string(row));
    }
    void AfterInsert(ActionNode* node) override { log.push_back("inserted " + Name(node)); }
    // Reads the node's parent and row, so it only makes sense while the node is still attached.
    // Removing A logs "remove root:0".
    void BeforeRemove(ActionNode* node) override {
        log.push_back("remove " + Name(node->Parent()) + ":" + std::to_string(node->Row()));
    }
    void AfterRemove() override { log.push_back("removed"); }
    // Logs the old place from the node itself and the destination exactly as passed. Moving a1 to
    // the end of A logs "move A:0 to A:2": destRow counts the rows before a1 leaves, which is why
    // it is 2 although A ends with two children.
    void BeforeMove(ActionNode* node, ActionNode* newParent, int destRow) override {
        log.push_back("move " + Name(node->Parent()) + ":" + std::to_string(node->Row()) + " to " +
                      Name(newParent) + ":" + std::to_string(destRow));
    }
    void AfterMove(ActionNode* node) override { log.push_back("moved " + Name(node)); }
    void NodeChanged(ActionNode* node) override { log.push_back("changed " + Name(node)); }
    void BeforeReset() override { log.push_back("reset"); }
    void AfterReset() override { log.push_back("reset done"); }
};

// Files A and B; A holds a1, a2; B holds b1. Actions carry their name as search text.
class TreeTest : public ::testing::Test {
  protected:
    // The tree is built before the recorder is added, so none of the setup appends are logged and
    // each test's log starts empty.
    TreeTest() {
        A = File("A");
        a1 = Act(A, "a1");
        a2 = Act(A, "a2");
        B = File("B");
        b1 = Act(B, "b1");
        tree.AddObserver(&rec);
    }
    // Appends a level-0 file node directly under the root.
    ActionNode* File(const std::string& name) {
        return tree.Append(tree.Root(), FileItem(name), "<edit file> " + name);
    }
    // Appends a kind-1 action whose search text is its name, so Recorder::Name returns that name.
    ActionNode* Act(ActionNode* parent, const std::string& name) {
        return tree.Append(parent, ActionItem(1, name, ""), "search and replace");
    }
    // Walks the nodes in pre-order, putting " /" before level-0 nodes and " " before level-1 ones.
    // The fixture gives " /A a1 a2 /B b1". The root never appears, so PreOrder leaves it out.
    std::string Order() const {
        std::string out;
        for (const ActionNode* n : tree.PreOrder()) {
            out += (n->Level() == 1 ? " " : " /") + Recorder::Name(n);
        }
        return out;
    }

    ActionTree tree;
    Recorder rec;
    // Non-owning pointers into the tree. They dangle once Remove or Clear frees their nodes.
    ActionNode *A, *a1, *a2, *B, *b1;
};

// Count excludes the root: 2 files plus 3 actions gives 5. Child returns nullptr past either end.
// AbsoluteIndex is the pre-order position (A=0, a1=1, a2=2, B=3), and the root gives -1. b1's
// image index equals its kind, 1.
TEST_F(TreeTest, LookUpsFollowTheShape) {
    EXPECT_EQ(Order(), " /A a1 a2 /B b1");
    EXPECT_EQ(tree.Count(), 5);
    EXPECT_EQ(tree.Root()->ChildCount(), 2);
    EXPECT_EQ(a2->Parent(), A);
    EXPECT_EQ(B->Parent(), tree.Root());
    EXPECT_EQ(a2->Row(), 1);
    EXPECT_EQ(B->Row(), 1);
    EXPECT_EQ(A->Level(), 0);
    EXPECT_EQ(b1->Level(), 1);
    EXPECT_EQ(A->Child(1), a2);
    EXPECT_EQ(A->Child(2), nullptr);
    EXPECT_EQ(A->Child(-1), nullptr);
    EXPECT_EQ(tree.AbsoluteIndex(B), 3);
    EXPECT_EQ(tree.AbsoluteIndex(tree.Root()), -1);
    EXPECT_EQ(b1->ImageIndex(), 1);
}

// Row 1 places x between a1 and a2. The observer hears the parent and row first, then the new
// node.
TEST_F(TreeTest, InsertNotifiesWithParentAndRow) {
    ActionNode* x = tree.Insert(A, 1, ActionItem(2, "x", ""), "search and addbefore");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Order(), " /A a1 x a2 /B b1");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"insert A:1", "inserted x"}));
}

// The three refusals are: an action under an action (a third level), row 3 past A's two children,
// and the unknown kind 7. All return nullptr, log nothing and leave the tree as built.
TEST_F(TreeTest, InsertRefusesThirdLevelBadRowAndBadKind) {
    EXPECT_EQ(tree.Insert(a1, 0, ActionItem(1, "deep", ""), ""), nullptr);
    EXPECT_EQ(tree.Insert(A, 3, ActionItem(1, "far", ""), ""), nullptr);
    EXPECT_EQ(tree.Insert(A, 0, ActionItem(7, "kind", ""), ""), nullptr);
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(Order(), " /A a1 a2 /B b1");
}

// Removing A frees a1 and a2 too, but sends only one remove pair, for A. Removing the root is
// ignored: B and b1 remain, so the count is 2.
TEST_F(TreeTest, RemovingAFileRemovesItsActions) {
    tree.Remove(A);
    EXPECT_EQ(Order(), " /B b1");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"remove root:0", "removed"}));
    tree.Remove(tree.Root());
    EXPECT_EQ(tree.Count(), 2);
}

// Clear sends a single reset pair rather than one remove per node.
TEST_F(TreeTest, ClearResets) {
    tree.Clear();
    EXPECT_TRUE(tree.Empty());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"reset", "reset done"}));
}

// SetCaption and SetItem each send exactly one "changed" notification, naming the node.
TEST_F(TreeTest, SetItemAndCaptionNotify) {
    tree.SetCaption(A, "<edit file>A2");
    tree.SetItem(a1, ActionItem(3, "a1", "new"));
    EXPECT_EQ(A->Caption(), "<edit file>A2");
    EXPECT_EQ(a1->Item().ActionText, "new");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"changed A", "changed a1"}));
}

// destRow uses positions before the node leaves its parent. An empty notice means the move was
// refused or changed nothing.
struct MoveCase {
    const char* name;
    const char* node;
    const char* parent;
    int destRow;
    bool accepted;
    const char* order;
    const char* notice;  // empty: no notification
};

// This ByName maps "root" to the root explicitly, because PreOrder never yields it.
class TreeMoveTest : public TreeTest, public ::testing::WithParamInterface<MoveCase> {
  protected:
    ActionNode* ByName(const std::string& name) {
        if (name == "root") {
            return tree.Root();
        }
        for (ActionNode* n : tree.PreOrder()) {
            if (Recorder::Name(n) == name) {
                return n;
            }
        }
        return nullptr;
    }
};

// An accepted move must log exactly its "move" line and then "moved <node>". Moving a1 onto its
// own place returns true yet logs nothing.
TEST_P(TreeMoveTest, MovesNodeWithItsChildren) {
    const MoveCase& c = GetParam();
    ActionNode* node = ByName(c.node);
    EXPECT_EQ(tree.Move(node, ByName(c.parent), c.destRow), c.accepted);
    EXPECT_EQ(Order(), c.order);
    if (std::string(c.notice).empty()) {
        EXPECT_TRUE(rec.log.empty());
    } else {
        EXPECT_EQ(rec.log, (std::vector<std::string>{c.notice, "moved " + std::string(c.node)}));
    }
}

// ActionToLevel0 shows that an action may become a level-0 sibling of files: b1 lands between A
// and B. A file with actions is refused under a file, since its actions would sit at a third
// level. B has one child, so only rows 0 and 1 are valid there.
INSTANTIATE_TEST_SUITE_P(
    Moves, TreeMoveTest,
    ::testing::Values(
        MoveCase{"ForwardInSameParent", "a1", "A", 2, true, " /A a2 a1 /B b1", "move A:0 to A:2"},
        MoveCase{"BackwardInSameParent", "a2", "A", 0, true, " /A a2 a1 /B b1", "move A:1 to A:0"},
        MoveCase{"OntoOwnPlaceChangesNothing", "a1", "A", 1, true, " /A a1 a2 /B b1", ""},
        MoveCase{"AcrossFiles", "a2", "B", 0, true, " /A a1 /B a2 b1", "move A:1 to B:0"},
        MoveCase{"FileWithActions", "B", "root", 0, true, " /B b1 /A a1 a2",
                 "move root:1 to root:0"},
        MoveCase{"ActionToLevel0", "b1", "root", 1, true, " /A a1 a2 /b1 /B", "move B:0 to root:1"},
        MoveCase{"FileWithActionsUnderFileRefused", "B", "A", 0, false, " /A a1 a2 /B b1", ""},
        MoveCase{"UnderItselfRefused", "A", "A", 0, false, " /A a1 a2 /B b1", ""},
        MoveCase{"UnderActionRefused", "b1", "a1", 0, false, " /A a1 a2 /B b1", ""},
        MoveCase{"RowOutOfRangeRefused", "a1", "B", 2, false, " /A a1 a2 /B b1", ""}),
    [](const ::testing::TestParamInfo<MoveCase>& row) { return std::string(row.param.name); });

// s is the dragged node and t the drop target. An empty name stands for nullptr.
struct DropCase {
    const char* name;
    const char* s;
    const char* t;
    bool accepted;
    const char* order;  // after the drop
};

// Unlike TreeMoveTest's version, an empty name gives nullptr here, which the NothingDragged and
// NoTarget cases rely on.
class DropRulesTest : public TreeTest, public ::testing::WithParamInterface<DropCase> {
  protected:
    ActionNode* ByName(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        for (ActionNode* n : tree.PreOrder()) {
            if (Recorder::Name(n) == name) {
                return n;
            }
        }
        return nullptr;
    }
};

// CanDrop must predict Drop's result. Drop then runs on the same tree, so CanDrop must leave the
// tree unchanged for the final order to match.
TEST_P(DropRulesTest, AcceptsAndDropsByLevel) {
    const DropCase& c = GetParam();
    ActionNode* s = ByName(c.s);
    ActionNode* t = ByName(c.t);
    EXPECT_EQ(oxel::CanDrop(s, t), c.accepted);
    EXPECT_EQ(oxel::Drop(tree, s, t), c.accepted);
    EXPECT_EQ(Order(), c.order);
}

// The rules are: an action dropped on a file becomes that file's last action; an action dropped on
// an action goes just before it, even in another file (b1 before a2); a file dropped on a file
// goes before it with its actions; a file dropped on an action is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, DropRulesTest,
    ::testing::Values(
        DropCase{"ActionOnFileBecomesItsLastAction", "a1", "B", true, " /A a2 /B b1 a1"},
        DropCase{"ActionOnOwnFileMovesToEnd", "a1", "A", true, " /A a2 a1 /B b1"},
        DropCase{"ActionOnActionGoesBeforeIt", "a2", "a1", true, " /A a2 a1 /B b1"},
        DropCase{"ActionOnActionOfOtherFile", "b1", "a2", true, " /A a1 b1 a2 /B"},
        DropCase{"FileOnFileGoesBeforeWithActions", "B", "A", true, " /B b1 /A a1 a2"},
        DropCase{"FileOnActionRefused", "A", "b1", false, " /A a1 a2 /B b1"},
        DropCase{"OnItselfRefused", "a1", "a1", false, " /A a1 a2 /B b1"},
        DropCase{"NothingDraggedRefused", "", "A", false, " /A a1 a2 /B b1"},
        DropCase{"NoTargetRefused", "a1", "", false, " /A a1 a2 /B b1"}),
    [](const ::testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

// A level-0 action counts as a file-level target. Dropping f on "early" puts f and its action
// "late" before "early", and an action may also be dropped on "early".
TEST(DropRules, Level0ActionMovesLikeAFileNode) {
    ActionTree tree;
    ActionNode* early = tree.Append(tree.Root(), ActionItem(1, "early", ""), "search and replace");
    ActionNode* file = tree.Append(tree.Root(), FileItem("f"), "<edit file> f");
    ActionNode* late = tree.Append(file, ActionItem(2, "late", ""), "search and addbefore");
    EXPECT_TRUE(oxel::Drop(tree, file, early));
    EXPECT_EQ(tree.PreOrder(), (std::vector<ActionNode*>{file, late, early}));
    EXPECT_TRUE(oxel::CanDrop(late, early));
}

// FileNodeOf gives the parent for a level-1 action and the node itself for a file or a level-0
// action. nullptr maps to nullptr.
TEST(FileNodeOf, IsTheParentOfAnActionElseTheNode) {
    ActionTree tree;
    ActionNode* file = tree.Append(tree.Root(), FileItem("f"), "");
    ActionNode* action = tree.Append(file, ActionItem(1, "", ""), "");
    ActionNode* loose = tree.Append(tree.Root(), ActionItem(1, "", ""), "");
    EXPECT_EQ(oxel::FileNodeOf(action), file);
    EXPECT_EQ(oxel::FileNodeOf(file), file);
    EXPECT_EQ(oxel::FileNodeOf(loose), loose);
    EXPECT_EQ(oxel::FileNodeOf(nullptr), nullptr);
}

}  // namespace
