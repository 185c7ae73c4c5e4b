// The question before a modified mod is replaced or the editor closes, and which answers let
// the caller go on.
#include "oxel_core/UnsavedChanges.h"

#include <gtest/gtest.h>

#include "ScriptedBoxFn.h"

namespace {

using modcommon::BoxAnswer;

// An unmodified document returns true straight away: no box is shown, and the save callback, which
// fails the test if it runs, is never called.
TEST(UnsavedChanges, AnUnmodifiedModAsksNothing) {
    oxel::Document doc;
    doc.SetModified(false);
    testsupport::ScriptedBoxFn box;
    EXPECT_TRUE(oxel::ConfirmUnsavedChanges(doc, box.fn(), [] { FAIL() << "nothing to save"; }));
    EXPECT_TRUE(box.requests.empty());
}

// Each row scripts one box answer; only Yes followed by a save that clears Modified, or No, lets
// the caller go on.
TEST(UnsavedChanges, TheAnswerDecides) {
    struct Case {
        const char* name;
        BoxAnswer answer;
        bool saveClearsModified;  // false: Save As was cancelled or the write failed
        bool goesOn;
        int saves;
    };
    const Case cases[] = {
        {"YesAndSaved", BoxAnswer::Yes, true, true, 1},
        {"YesButNotSaved", BoxAnswer::Yes, false, false, 1},
        {"No", BoxAnswer::No, true, true, 0},
        {"Cancel", BoxAnswer::Cancel, true, false, 0},
        {"CloseBox", BoxAnswer::Closed, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oxel::Document doc;
        doc.SetCurrentFile("/mods/Quick Reply.mod");
        doc.SetModified(true);
        testsupport::ScriptedBoxFn box(c.answer);
        int saves = 0;
        // The callback leaves Modified set when saveClearsModified is false, so the result after
        // Yes depends on the flag as read after the save ran: a save that leaves it set returns
        // false even though one save was made.
        EXPECT_EQ(oxel::ConfirmUnsavedChanges(doc, box.fn(),
                                              [&] {
                                                  ++saves;
                                                  doc.SetModified(!c.saveClearsModified);
                                              }),
                  c.goesOn);
        EXPECT_EQ(saves, c.saves);
        // Every answer, Closed included, comes from exactly one question.
        ASSERT_EQ(box.requests.size(), 1u);
        EXPECT_EQ(box.requests[0].buttons, modcommon::BoxButtons::YesNoCancel);
        EXPECT_EQ(box.requests[0].caption, "Confirmation");
        // The document's path is the subject, and CRLF separates the two sentences.
        EXPECT_EQ(box.requests[0].text,
                  "/mods/Quick Reply.mod has changed.\r\nDo you want to save the changes?");
    }
}

// With no current file ever set, the subject of the question is the word File.
TEST(UnsavedChanges, ANewModIsCalledFile) {
    oxel::Document doc;
    doc.SetModified(true);
    testsupport::ScriptedBoxFn box(BoxAnswer::Cancel);
    EXPECT_FALSE(oxel::ConfirmUnsavedChanges(doc, box.fn(), [] {}));
    ASSERT_EQ(box.requests.size(), 1u);
    EXPECT_EQ(box.requests[0].text, "File has changed.\r\nDo you want to save the changes?");
}

// A document not marked as read in part goes to its own file with no question, even when it is
// modified.
TEST(SaveOverReadInPart, AWholeDocumentSavesToItsFileWithoutAQuestion) {
    oxel::Document doc;
    doc.SetCurrentFile("/mods/Quick Reply.mod");
    doc.SetModified(true);
    testsupport::ScriptedBoxFn box;
    EXPECT_EQ(oxel::ConfirmSaveOverReadInPart(doc, box.fn()), oxel::SaveTarget::CurrentFile);
    EXPECT_TRUE(box.requests.empty());
}

TEST(SaveOverReadInPart, TheAnswerDecidesAndNoIsTheDefault) {
    struct Case {
        const char* name;
        BoxAnswer answer;
        oxel::SaveTarget target;
    };
    const Case cases[] = {
        {"YesReplacesTheFile", BoxAnswer::Yes, oxel::SaveTarget::CurrentFile},
        {"NoSavesAsAnotherFile", BoxAnswer::No, oxel::SaveTarget::OtherFile},
        {"CancelSavesNothing", BoxAnswer::Cancel, oxel::SaveTarget::None},
        {"CloseBoxSavesNothing", BoxAnswer::Closed, oxel::SaveTarget::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oxel::Document doc;
        doc.SetCurrentFile("/mods/Quick Reply.mod");
        // Only MarkReadInPart is set here, and Modified never is, so the question does not depend
        // on unsaved changes.
        doc.MarkReadInPart();
        testsupport::ScriptedBoxFn box(c.answer);
        EXPECT_EQ(oxel::ConfirmSaveOverReadInPart(doc, box.fn()), c.target);
        ASSERT_EQ(box.requests.size(), 1u);
        EXPECT_EQ(box.requests[0].buttons, modcommon::BoxButtons::YesNoCancel);
        // No is preselected, so the choice the box starts on keeps the partly read file and saves
        // elsewhere.
        EXPECT_EQ(box.requests[0].defaultButton, BoxAnswer::No);
        EXPECT_EQ(box.requests[0].text,
                  "/mods/Quick Reply.mod could be read only in part, and this document holds "
                  "only what was read.\r\nReplacing the file with it loses the rest of the "
                  "file.\r\n\r\nReplace it anyway? (No saves the document as another file.)");
    }
}

}  // namespace
