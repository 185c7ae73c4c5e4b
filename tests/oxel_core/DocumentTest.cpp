// The document: Modified rules, ClearAllValue, the editing commands and step numbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocDump.h"
#include "oxel_core/Document.h"

namespace {

using oxel::ActionNode;
using oxel::Document;
using oxel::Property;

// Records document notifications in order. A property is logged by its enum number, e.g. Author as
// "property 3".
class Events : public oxel::DocumentObserver {
  public:
    std::vector<std::string> log;
    void PropertyChanged(Property p) override {
        log.push_back("property " + std::to_string(static_cast<int>(p)));
    }
    void CaptionChanged() override { log.push_back("caption"); }
    void ModifiedChanged() override { log.push_back("modified"); }
    void SelectionChanged() override { log.push_back("selection"); }
    void Cleared() override { log.push_back("cleared"); }
};

// Two files, each with actions, built through the commands; then saved (not modified).
class DocumentTest : public ::testing::Test {
  protected:
    // AddAction(0) adds a file, and kinds 1 to 3 add an action to the selected node's file. Each
    // new node is selected, so act1 and act2 join file1 and act3 joins file2. Modified is then
    // cleared, and the observer is added last so logs start empty.
    DocumentTest() {
        file1 = doc.AddAction(0);
        act1 = doc.AddAction(1);
        act2 = doc.AddAction(2);
        file2 = doc.AddAction(0);
        act3 = doc.AddAction(3);
        doc.SetModified(false);
        doc.AddObserver(&events);
    }
    Document doc;
    Events events;
    ActionNode *file1, *act1, *act2, *file2, *act3;
};

TEST_F(DocumentTest, CommandsBuildTheTreeAndSelectTheNewNode) {
    EXPECT_EQ(oxeltest::Dump(doc),
              "file[<edit file>] \n  replace[|]\n  before[|]\nfile[<edit file>] \n  after[|]\n");
    EXPECT_EQ(doc.Selected(), act3);
    EXPECT_EQ(act3->Caption(), "search and addafter");
    EXPECT_EQ(act3->ImageIndex(), 3);
}

// With act1 selected, the new action goes after act1 and act2 at row 2 of file1. It becomes the
// selection and marks the document modified, outside any load.
TEST_F(DocumentTest, AddedActionGoesToTheEndOfTheSelectedFile) {
    doc.Select(act1);
    ActionNode* added = doc.AddAction(3);
    EXPECT_EQ(added->Parent(), file1);
    EXPECT_EQ(added->Row(), 2);
    EXPECT_EQ(doc.Selected(), added);
    EXPECT_TRUE(doc.Modified());
    EXPECT_FALSE(doc.Loading());
}

// A new file always goes to the root's end (row 2 after two files), even while an action is
// selected.
TEST_F(DocumentTest, AddedFileGoesToTheEndWhateverIsSelected) {
    doc.Select(act1);
    ActionNode* added = doc.AddAction(0);
    EXPECT_EQ(added->Parent(), doc.Tree().Root());
    EXPECT_EQ(added->Row(), 2);
    EXPECT_EQ(added->Caption(), "<edit file>");
}

// Without a selection no action can be added, and kinds 4 and -1 are refused. A refused add leaves
// Modified false.
TEST_F(DocumentTest, ActionNeedsASelectionAndAKnownKind) {
    doc.Select(nullptr);
    EXPECT_EQ(doc.AddAction(1), nullptr);
    doc.Select(file1);
    EXPECT_EQ(doc.AddAction(4), nullptr);
    EXPECT_EQ(doc.AddAction(-1), nullptr);
    EXPECT_FALSE(doc.Modified());
}

// Deleting file1 while its act2 is selected also frees act1 and act2, and the selection moves to
// file2.
TEST_F(DocumentTest, DeletingAFileFreesItsActionsAndMovesTheSelection) {
    doc.Select(act2);
    doc.DeleteNode(file1);
    EXPECT_EQ(oxeltest::Dump(doc), "file[<edit file>] \n  after[|]\n");
    EXPECT_EQ(doc.Selected(), file2);
    EXPECT_TRUE(doc.Modified());
}

// Deleting act2 selects its previous sibling act1. Deleting act1, which has no previous sibling,
// selects its parent file1. Deleting file1 while act3 in another file is selected leaves the
// selection alone.
TEST_F(DocumentTest, DeletedSelectionFallsBackToPreviousSiblingThenParent) {
    doc.Select(act2);
    doc.DeleteNode(act2);
    EXPECT_EQ(doc.Selected(), act1);
    doc.DeleteNode(act1);
    EXPECT_EQ(doc.Selected(), file1);
    doc.Select(act3);
    doc.DeleteNode(file1);
    EXPECT_EQ(doc.Selected(), act3);
}

// Writing "" over the already empty Author sends nothing. Writing "Me" sends the property event,
// then "modified".
TEST_F(DocumentTest, PropertyChangeMarksModifiedOnlyWhenTheValueChanges) {
    doc.SetValue(Property::Author, "");
    EXPECT_FALSE(doc.Modified());
    doc.SetValue(Property::Author, "Me");
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(events.log, (std::vector<std::string>{"property 3", "modified"}));
}

// Dropping a file on an action is refused and leaves Modified false. Dropping act3 on file1 moves
// it there and marks the document modified.
TEST_F(DocumentTest, DroppingMarksModifiedOnlyWhenAccepted) {
    EXPECT_FALSE(doc.DropNode(file1, act3));
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.DropNode(act3, file1));
    EXPECT_EQ(act3->Parent(), file1);
    EXPECT_TRUE(doc.Modified());
}

// Each case first sets act1 to the starting kind (refused when it already has it, as in the first
// case), stores texts through the selection, then clears Modified. That way the checks see only
// what the tested ChangeKind does: new caption and label, the same texts, and an image index equal
// to the new kind.
TEST_F(DocumentTest, ChangeKindKeepsTextsAndRecaptions) {
    struct Case {
        int from, to;
        std::string caption, label;
    };
    const Case cases[] = {
        {1, 2, "search and addbefore", "Add before that"},
        {1, 3, "search and addafter", "Add after that"},
        {3, 1, "search and replace", "Replace by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        doc.ChangeKind(act1, c.from);
        doc.Select(act1);
        doc.SaveRightNow("", "find", "put");
        doc.SetModified(false);
        EXPECT_TRUE(doc.ChangeKind(act1, c.to));
        EXPECT_EQ(act1->Caption(), c.caption);
        EXPECT_EQ(oxel::KindTable(act1->Kind()).actionLabel, c.label);
        EXPECT_EQ(act1->Item().SearchText, "find");
        EXPECT_EQ(act1->Item().ActionText, "put");
        EXPECT_EQ(act1->ImageIndex(), c.to);
        EXPECT_TRUE(doc.Modified());
    }
}

// Keeping the same kind, changing a file node, turning an action into kind 0 and asking for kind 4
// are all refused. None marks the document modified.
TEST_F(DocumentTest, ChangeKindRefusesSameKindFileNodesAndUnknownKinds) {
    EXPECT_FALSE(doc.ChangeKind(act1, 1));
    EXPECT_FALSE(doc.ChangeKind(file1, 2));
    EXPECT_FALSE(doc.ChangeKind(act1, 0));
    EXPECT_FALSE(doc.ChangeKind(act1, 4));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DocumentTest, SaveRightNowCopiesInputsIntoTheSelectedNode) {
    doc.Select(file2);
    doc.SaveRightNow("Sources/Post.pl", "ignored", "ignored");
    EXPECT_EQ(file2->Item().FileToEdit, "Sources/Post.pl");
    EXPECT_EQ(file2->Item().SearchText, "");
    EXPECT_EQ(file2->Caption(), "<edit file>Sources/Post.pl");
    EXPECT_TRUE(doc.Modified());

    doc.Select(act3);
    doc.SaveRightNow("ignored", "a\r\nb", "c");
    EXPECT_EQ(act3->Item().SearchText, "a\r\nb");
    EXPECT_EQ(act3->Item().ActionText, "c");
    EXPECT_EQ(act3->Item().FileToEdit, "");

    doc.Select(nullptr);
    doc.SetModified(false);
    doc.SaveRightNow("x", "y", "z");
    EXPECT_FALSE(doc.Modified());
}

// ClearAllValue resets caption, file, properties, tree and selection, yet sets Modified to true.
// Its events come in the order caption, property 0, modified, cleared, selection.
TEST_F(DocumentTest, ClearAllValueEmptiesEverythingButKeepsModified) {
    doc.SetValue(Property::Id, "Name");
    doc.SetCurrentFile("/mods/a.mod");
    doc.UpdateCaption();
    doc.SetModified(false);
    events.log.clear();
    doc.ClearAllValue();
    EXPECT_EQ(doc.Caption(), "Oxel");
    EXPECT_EQ(doc.CurrentFile(), "");
    EXPECT_EQ(doc.Value(Property::Id), "");
    EXPECT_TRUE(doc.Tree().Empty());
    EXPECT_EQ(doc.Selected(), nullptr);
    EXPECT_TRUE(doc.Modified());
    EXPECT_FALSE(doc.Loading());
    EXPECT_EQ(events.log, (std::vector<std::string>{"caption", "property 0", "modified", "cleared",
                                                    "selection"}));
}

// A reader selects each file it meets: the window hears of the selection once, when the
// loading is over, and then the node selected last is the one selected.
TEST_F(DocumentTest, SelectionsWhileLoadingAreToldOnceAtTheEnd) {
    // While loading, Select updates Selected() but tells no observer. Ending the load sends one
    // "selection", and a later load without selections sends none.
    events.log.clear();
    doc.SetLoading(true);
    doc.Select(file1);
    doc.Select(act2);
    doc.Select(file2);
    EXPECT_TRUE(events.log.empty());
    EXPECT_EQ(doc.Selected(), file2);
    doc.SetLoading(false);
    EXPECT_EQ(events.log, (std::vector<std::string>{"selection"}));
    doc.SetLoading(true);
    doc.SetLoading(false);
    EXPECT_EQ(events.log, (std::vector<std::string>{"selection"})) << "nothing new to tell";
}

// A view that mirrors the tree must never find the selection pointing at a node being freed.
TEST_F(DocumentTest, ClearAllValueDeselectsBeforeTheNodesGo) {
    // Watches the tree, not the document. seen starts non-null, so the final nullptr check passes
    // only if BeforeReset or BeforeRemove ran after the selection had already been cleared.
    struct SelectionAtReset : oxel::ActionTreeObserver {
        const Document* doc = nullptr;
        const ActionNode* seen = reinterpret_cast<const ActionNode*>(1);
        void BeforeReset() override { seen = doc->Selected(); }
        void BeforeRemove(ActionNode*) override { seen = doc->Selected(); }
    } watcher;
    watcher.doc = &doc;
    doc.Select(act2);
    doc.Tree().AddObserver(&watcher);
    doc.ClearAllValue();
    doc.Tree().RemoveObserver(&watcher);
    EXPECT_EQ(watcher.seen, nullptr);
}

// An action added to the file already shown leaves ReloadEditingFile false, unless previewEmpty
// says no preview exists yet.
TEST_F(DocumentTest, AnAddedActionReloadsTheEditingFileWhileThePreviewIsEmpty) {
    doc.Select(act1);
    doc.AddAction(3);
    EXPECT_FALSE(doc.ReloadEditingFile()) << "same file, preview built";
    doc.Select(act1);
    doc.AddAction(3, /*previewEmpty=*/true);
    EXPECT_TRUE(doc.ReloadEditingFile());
}

// Unlike a document with content, clearing an empty one does not mark it modified.
TEST(ClearAllValue, OnAnEmptyDocumentLeavesItUnmodified) {
    Document doc;
    doc.ClearAllValue();
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Caption(), "Oxel");
}

// selected is a pre-order index, and step is the expected GetStep for that selection.
struct StepCase {
    const char* name;
    int selected;  // index in document order, -1 for none
    int step;
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

// A level-0 action, then file A with two actions and file B with one.
TEST_P(StepTest, NumbersActionsAcrossFiles) {
    // The tree is built with tree.Append, bypassing the commands. In pre-order: 0 is the level-0
    // action, 1 is A, 2 and 3 are A's actions, 4 is B, 5 is B's action.
    Document doc;
    oxel::ActionTree& tree = doc.Tree();
    tree.Append(tree.Root(), oxel::ActionItem(1, "", ""), "search and replace");
    ActionNode* a = tree.Append(tree.Root(), oxel::FileItem("A"), "<edit file> A");
    tree.Append(a, oxel::ActionItem(1, "", ""), "search and replace");
    tree.Append(a, oxel::ActionItem(2, "", ""), "search and addbefore");
    ActionNode* b = tree.Append(tree.Root(), oxel::FileItem("B"), "<edit file> B");
    tree.Append(b, oxel::ActionItem(3, "", ""), "search and addafter");

    const int index = GetParam().selected;
    doc.Select(index < 0 ? nullptr : tree.PreOrder()[static_cast<size_t>(index)]);
    // Only actions under files are steps: 2 in A plus 1 in B gives 3, and the level-0 action is
    // not counted. Numbering runs on across files, so B's action is step 3, while file nodes, the
    // level-0 action and no selection give 0.
    EXPECT_EQ(doc.GetTotalSteps(), 3);
    EXPECT_EQ(doc.GetStep(), GetParam().step);
    EXPECT_EQ(doc.StepStatusText(), "Step #" + std::to_string(GetParam().step) + "/Total Steps: 3");
}

INSTANTIATE_TEST_SUITE_P(
    Selections, StepTest,
    ::testing::Values(StepCase{"Nothing", -1, 0}, StepCase{"Level0Action", 0, 0},
                      StepCase{"FileNode", 1, 0}, StepCase{"FirstAction", 2, 1},
                      StepCase{"SecondAction", 3, 2}, StepCase{"SecondFile", 4, 0},
                      StepCase{"ActionOfSecondFile", 5, 3}),
    [](const ::testing::TestParamInfo<StepCase>& row) { return std::string(row.param.name); });

// Moving to another action of the same file, or to that file's node, needs no reload. Moving to
// another file, or selecting with previewEmpty, does. The flag is not recomputed while loading,
// nor when the previous selection was none, so it keeps the false set by hand.
TEST_F(DocumentTest, SelectionDecidesWhetherTheEditingFileReloads) {
    doc.Select(act1);
    doc.Select(act2);
    EXPECT_FALSE(doc.ReloadEditingFile()) << "same file";
    doc.Select(act3);
    EXPECT_TRUE(doc.ReloadEditingFile()) << "other file";
    doc.Select(file2);
    EXPECT_FALSE(doc.ReloadEditingFile()) << "the file node of the same file";
    doc.Select(act3, /*previewEmpty=*/true);
    EXPECT_TRUE(doc.ReloadEditingFile()) << "preview not yet built";

    doc.SetReloadEditingFile(false);
    doc.SetLoading(true);
    doc.Select(act1);
    EXPECT_FALSE(doc.ReloadEditingFile()) << "not recomputed while loading";
    doc.SetLoading(false);
    doc.Select(nullptr);
    doc.SetReloadEditingFile(false);
    doc.Select(act3);
    EXPECT_FALSE(doc.ReloadEditingFile()) << "not recomputed from no selection";
}

// No item enables no field. A file item enables only the file field, and an action item enables
// only the search and action fields.
TEST_F(DocumentTest, SelectionEnablesTheMatchingInputFields) {
    EXPECT_FALSE(oxel::InputFieldsFor(nullptr).fileToEdit);
    EXPECT_FALSE(oxel::InputFieldsFor(nullptr).searchAndAction);
    EXPECT_TRUE(oxel::InputFieldsFor(&file1->Item()).fileToEdit);
    EXPECT_FALSE(oxel::InputFieldsFor(&file1->Item()).searchAndAction);
    EXPECT_FALSE(oxel::InputFieldsFor(&act1->Item()).fileToEdit);
    EXPECT_TRUE(oxel::InputFieldsFor(&act1->Item()).searchAndAction);
}

// A node of another document and the root are both ignored, so act1 stays selected.
TEST_F(DocumentTest, ForeignNodesCannotBeSelected) {
    Document other;
    ActionNode* stranger = other.AddAction(0);
    doc.Select(act1);
    doc.Select(stranger);
    EXPECT_EQ(doc.Selected(), act1);
    doc.Select(doc.Tree().Root());
    EXPECT_EQ(doc.Selected(), act1);
}

}  // namespace

namespace {

// A load changes the tree node by node; views that wait for its end hear of it once.
TEST(DocumentLoading, ObserversHearTheEndOfALoadOnce) {
    // Counts LoadingEnded. Adds during a load do not end it, and a second SetLoading(false) with
    // no load running sends nothing. ClearAllValue sends one of its own.
    struct Ends : oxel::DocumentObserver {
        int count = 0;
        void LoadingEnded() override { ++count; }
    };
    Document doc;
    Ends ends;
    doc.AddObserver(&ends);
    doc.SetLoading(true);
    for (int i = 0; i < 3; ++i) {
        doc.AddAction(0);
        doc.AddAction(1);
    }
    EXPECT_EQ(ends.count, 0) << "adding while loading is part of the load";
    doc.SetLoading(false);
    EXPECT_EQ(ends.count, 1);
    doc.SetLoading(false);
    EXPECT_EQ(ends.count, 1) << "no load to end";
    doc.ClearAllValue();
    EXPECT_EQ(ends.count, 2) << "emptying is a load of its own";
    doc.RemoveObserver(&ends);
}

}  // namespace
