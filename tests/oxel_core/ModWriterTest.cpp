// The editor's writer: exact bytes, reading back, and saving through the crash-safe write.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DocDump.h"
#include "TestSupport.h"
#include "oxel_core/ModReader.h"
#include "oxel_core/ModWriter.h"

namespace {

using oxel::ActionItem;
using oxel::ActionNode;
using oxel::Document;
using oxel::Property;

// Appends a file node at the top level of the tree, captioned with the caption the reader gives a
// file, so a written document and one read back can be compared through Dump.
ActionNode* AddFile(Document& doc, const std::string& name) {
    return doc.Tree().Append(doc.Tree().Root(), oxel::FileItem(name),
                             oxel::ReaderFileCaption(name));
}

// A null parent puts the action at the top level, ahead of any file, as a level-0 action. The
// caption comes from the kind's table entry. The cases below show kind 1 written as replace, kind
// 2 as add before and kind 3 as add after.
ActionNode* AddAct(Document& doc, ActionNode* parent, int kind, const std::string& search,
                   const std::string& action) {
    return doc.Tree().Append(parent ? parent : doc.Tree().Root(), ActionItem(kind, search, action),
                             std::string(oxel::KindTable(kind).caption));
}

// Fills the five header properties that AssembleMod writes first, in the order Header expects
// them.
void SetHeader(Document& doc, const std::string& id, const std::string& version,
               const std::string& info, const std::string& author, const std::string& homepage) {
    doc.SetValue(Property::Id, id);
    doc.SetValue(Property::Version, version);
    doc.SetValue(Property::Description, info);
    doc.SetValue(Property::Author, author);
    doc.SetValue(Property::Homepage, homepage);
}

// Builds the header AssembleMod must write. Each value sits on its own CRLF line between its tags,
// and each block is followed by a blank line. With all values empty, the id block is
// "<id>\r\n\r\n</id>\r\n\r\n".
std::string Header(const std::string& id, const std::string& version, const std::string& info,
                   const std::string& author, const std::string& homepage) {
    return "<id>\r\n" + id + "\r\n</id>\r\n\r\n<version>\r\n" + version +
           "\r\n</version>\r\n\r\n<mod info>\r\n" + info + "\r\n</mod info>\r\n\r\n<author>\r\n" +
           author + "\r\n</author>\r\n\r\n<homepage>\r\n" + homepage + "\r\n</homepage>\r\n\r\n";
}

// One exact-output case: name becomes the test's name, build fills an empty document, and expected
// is the whole text AssembleMod must return.
struct WriteCase {
    const char* name;
    std::function<void(Document&)> build;
    std::string expected;
};

class AssembleModTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AssembleModTest, WritesExactBytes) {
    Document doc;
    GetParam().build(doc);
    // Both sides pass through the same Visible function, so they are compared in one form.
    EXPECT_EQ(oxeltest::Visible(oxel::AssembleMod(doc)), oxeltest::Visible(GetParam().expected));
}

// The endings differ by the last node. An empty document or a trailing file node leaves a final
// blank line after the last block. A trailing action ends right after its closing tag, with no
// CRLF.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssembleModTest,
    ::testing::Values(
        WriteCase{"EmptyDocumentEndsInBlankLine", [](Document&) {}, Header("", "", "", "", "")},
        WriteCase{"ExampleLayout",
                  [](Document& d) {
                      // A description holding a CRLF is written as it stands, so its two lines
                      // appear between the mod info tags.
                      SetHeader(d, "MyMod", "1.0", "Line one\r\nLine two", "", "");
                      AddAct(d, AddFile(d, "Sources/Post.pl"), 1, "old one\r\nold two", "new");
                  },
                  Header("MyMod", "1.0", "Line one\r\nLine two", "", "") +
                      "<edit file>\r\nSources/Post.pl\r\n</edit file>\r\n\r\n<search for>\r\nold "
                      "one\r\nold two\r\n</search for>\r\n\r\n<replace>\r\nnew\r\n</replace>"},
        WriteCase{"LastNodeFileEndsInBlankLine",
                  [](Document& d) {
                      // This file has no actions. Being the last node, it makes the text end in
                      // "\r\n\r\n".
                      AddAct(d, AddFile(d, "a.pl"), 3, "s", "t");
                      AddFile(d, "b.pl");
                  },
                  Header("", "", "", "", "") +
                      "<edit file>\r\na.pl\r\n</edit file>\r\n\r\n<search "
                      "for>\r\ns\r\n</search for>\r\n\r\n<add after>\r\nt\r\n</add after>\r\n\r\n"
                      "<edit file>\r\nb.pl\r\n</edit file>\r\n\r\n"},
        WriteCase{"ActionsOfEveryKindInTreeOrder",
                  [](Document& d) {
                      // Actions are added to b before a. The expected text follows tree order, a's
                      // block then b's, not the order of the calls.
                      ActionNode* a = AddFile(d, "a.pl");
                      ActionNode* b = AddFile(d, "b.pl");
                      AddAct(d, b, 2, "s2", "t2");
                      AddAct(d, a, 1, "s1", "t1");
                  },
                  Header("", "", "", "", "") +
                      "<edit file>\r\na.pl\r\n</edit file>\r\n\r\n<search "
                      "for>\r\ns1\r\n</search for>\r\n\r\n<replace>\r\nt1\r\n</replace>\r\n\r\n"
                      "<edit file>\r\nb.pl\r\n</edit file>\r\n\r\n<search "
                      "for>\r\ns2\r\n</search for>\r\n\r\n<add before>\r\nt2\r\n</add before>"},
        WriteCase{"NothingValidatedOrEscaped",
                  [](Document& d) {
                      // Values are written raw. A tag as the id, a description ending in CRLF
                      // (which leaves an extra line before the closing tag), an action text that
                      // is itself a closing tag, and an empty file name all come out untouched.
                      SetHeader(d, "<id>", "", "ends with a break\r\n", "", "");
                      AddAct(d, nullptr, 1, "", "</replace>");
                      AddFile(d, "");
                  },
                  Header("<id>", "", "ends with a break\r\n", "", "") +
                      "<search for>\r\n\r\n</search for>\r\n\r\n<replace>\r\n</"
                      "replace>\r\n</replace>\r\n\r\n<edit file>\r\n\r\n</edit file>\r\n\r\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

// Texts of 3 << 20 = 3,145,728 bytes must come out whole in the assembled text.
TEST(AssembleMod, LongTextsAreWrittenWhole) {
    Document doc;
    const std::string big(3 << 20, 'x');
    AddAct(doc, AddFile(doc, "f"), 1, big, big + "y");
    const std::string expected = Header("", "", "", "", "") +
                                 "<edit file>\r\nf\r\n</edit file>\r\n\r\n<search for>\r\n" + big +
                                 "\r\n</search for>\r\n\r\n<replace>\r\n" + big + "y\r\n</replace>";
    const std::string text = oxel::AssembleMod(doc);
    // Sizes are compared first and the texts through EXPECT_TRUE, so a failure does not print
    // megabytes of text as EXPECT_EQ would.
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

struct RoundTripCase {
    const char* name;
    std::function<void(Document&)> build;
    // Dump shows CR and LF escaped as \r and \n, one node per line, with actions indented under
    // their file.
    std::string expected;  // Dump() of the document read back
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsBackWhatWasWritten) {
    Document written;
    GetParam().build(written);
    Document read;
    // Default read options are used. The whole written text must read as Complete, not as a
    // partial read.
    EXPECT_EQ(oxel::ReadModText(read, oxel::AssembleMod(written), {}), oxel::ReadStatus::Complete);
    EXPECT_EQ(oxeltest::Dump(read), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RoundTripTest,
    ::testing::Values(
        RoundTripCase{
            "Everything",
            [](Document& d) {
                // Blank lines inside the description and a trailing CRLF survive the round trip.
                // So do the author and homepage.
                SetHeader(d, "Id", "2.0", "one\r\n\r\ntwo\r\n", "Me", "http://h");
                ActionNode* a = AddFile(d, "Sources/A.pl");
                AddAct(d, a, 1, "s1\r\ns2", "t1");
                // A leading tab and trailing blank lines in an action text are kept as they are.
                AddAct(d, a, 2, "x", "\ty\r\n\r\nz\r\n");
                AddAct(d, AddFile(d, "B.pl"), 3, "p", "q");
            },
            "id=Id\nversion=2.0\ninfo=one\\r\\n\\r\\ntwo\\r\\n\nauthor=Me\nhomepage=http:/"
            "/h\nfile[<edit file> Sources/A.pl] Sources/A.pl\n  replace[s1\\r\\ns2|t1]\n"
            "  before[x|\ty\\r\\n\\r\\nz\\r\\n]\nfile[<edit file> B.pl] B.pl\n  after[p|q]\n"},
        RoundTripCase{"EmptyTextsAndFileWithoutActions",
                      [](Document& d) {
                          AddFile(d, "empty.pl");
                          // An empty file name and empty search and action texts still read back
                          // as a file node holding one replace action.
                          AddAct(d, AddFile(d, ""), 1, "", "");
                      },
                      "file[<edit file> empty.pl] empty.pl\nfile[<edit file> ] \n  replace[|]\n"},
        RoundTripCase{"Level0Action",
                      [](Document& d) {
                          // A level-0 action reads back at the top level, before the file.
                          AddAct(d, nullptr, 2, "s", "a");
                          AddAct(d, AddFile(d, "f"), 1, "t", "b");
                      },
                      "before[s|a]\nfile[<edit file> f] f\n  replace[t|b]\n"},
        RoundTripCase{"LeadingEmptyLinesAreLost",
                      [](Document& d) {
                          // Leading CRLFs are lost on reading. "\r\n\r\ninfo" reads back as "info"
                          // and "\r\ns" as "s".
                          SetHeader(d, "", "", "\r\n\r\ninfo", "", "");
                          AddAct(d, AddFile(d, "f"), 1, "\r\ns", "\r\n\r\na");
                      },
                      "info=info\nfile[<edit file> f] f\n  replace[s|a]\n"},
        RoundTripCase{"TextHoldingATagIsMisread",
                      [](Document& d) { AddAct(d, AddFile(d, "f"), 1, "s", "a\r\n</replace>"); },
                      "file[<edit file> f] f\n  replace[s|a]\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& row) { return std::string(row.param.name); });

class SaveTest : public ::testing::Test {
  protected:
    // Setting the id and adding nodes leaves the document modified, which the save tests rely on.
    SaveTest() {
        m_doc.SetValue(Property::Id, "Saved");
        AddAct(m_doc, AddFile(m_doc, "f.pl"), 1, "s", "a");
    }
    // Each test gets its own temporary folder for the files it writes.
    testsupport::TempDir m_dir;
    Document m_doc;
};

TEST_F(SaveTest, SaveWritesAssembledTextAndClearsModified) {
    m_doc.SetCurrentFile(m_dir.file("out.mod"));
    ASSERT_TRUE(m_doc.Modified());
    // Save returns no error on success. The file then holds exactly what AssembleMod gives, and
    // the modified flag is cleared.
    EXPECT_EQ(oxel::Save(m_doc), std::nullopt);
    EXPECT_EQ(testsupport::ReadFile(m_dir.file("out.mod")), oxel::AssembleMod(m_doc));
    EXPECT_FALSE(m_doc.Modified());
    EXPECT_EQ(m_doc.Caption(), "Oxel");
}

TEST_F(SaveTest, FailedSaveKeepsOldFileAndModified) {
    testsupport::WriteFile(m_dir.file("out.mod"), "old content");
    m_doc.SetCurrentFile(m_dir.file("out.mod"));
    // With the count 1, a write fails with ENOSPC. The loop below passes 0 for no failure.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Write, 1, ENOSPC);
    const auto error = oxel::Save(m_doc, fs);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path, m_dir.file("out.mod"));
    // The error carries the target path and the system's text for the errno.
    EXPECT_EQ(error->reason, "No space left on device");
    EXPECT_TRUE(m_doc.Modified());
    // The failed write leaves the earlier file content in place.
    EXPECT_EQ(testsupport::ReadFile(m_dir.file("out.mod")), "old content");
}

TEST_F(SaveTest, SaveWithoutFileNameIsRefused) {
    // With no current file set, Save reports an error and the document stays modified.
    EXPECT_TRUE(oxel::Save(m_doc).has_value());
    EXPECT_TRUE(m_doc.Modified());
}

TEST_F(SaveTest, SaveAsWritesUnmodifiedDocumentAndRenamesIt) {
    // SaveAs writes even an unmodified document. It then takes the new path as the current file,
    // and the caption shows that path.
    m_doc.SetModified(false);
    const std::string path = m_dir.file("new.mod");
    EXPECT_EQ(oxel::SaveAs(m_doc, path), std::nullopt);
    EXPECT_EQ(testsupport::ReadFile(path), oxel::AssembleMod(m_doc));
    EXPECT_EQ(m_doc.CurrentFile(), path);
    EXPECT_EQ(m_doc.Caption(), path + " - Oxel");
}

TEST_F(SaveTest, FailedSaveAsChangesNothing) {
    m_doc.SetCurrentFile(m_dir.file("old.mod"));
    // A failing rename makes SaveAs fail. Since new.mod then does not exist, the text never
    // reaches the final name before the rename.
    testsupport::FaultyFileSystem fs(testsupport::FsCall::Rename, 1, EACCES);
    EXPECT_TRUE(oxel::SaveAs(m_doc, m_dir.file("new.mod"), fs).has_value());
    EXPECT_EQ(m_doc.CurrentFile(), m_dir.file("old.mod"));
    EXPECT_EQ(m_doc.Caption(), "Oxel");
    EXPECT_TRUE(m_doc.Modified());
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("new.mod")));
}

TEST_F(SaveTest, SavedFileOpensToTheSameDocument) {
    // A 1 MiB description goes through a real SaveAs and OpenFile. The Dump of the loaded document
    // must equal that of the saved one.
    m_doc.SetValue(Property::Description, std::string(1 << 20, 'd'));
    ASSERT_EQ(oxel::SaveAs(m_doc, m_dir.file("again.mod")), std::nullopt);
    Document read;
    read.SetCurrentFile(m_dir.file("again.mod"));
    oxel::RecentFiles recent;
    ASSERT_EQ(oxel::OpenFile(read, recent, {}).status, oxel::OpenStatus::Loaded);
    EXPECT_EQ(oxeltest::Dump(read), oxeltest::Dump(m_doc));
}

// A document read only in part stops being one once a save wrote it whole, and only then.
TEST_F(SaveTest, ASaveEndsTheReadInPartNoteAFailedOneKeepsIt) {
    struct Case {
        const char* name;
        bool saveAs;
        bool fails;
        // The caption template is written with % in place of the path. It is filled in below from
        // CurrentFile, which after SaveAs is whole.mod.
        const char* caption;  // with the file's path in place of %
    };
    const Case cases[] = {
        {"Save", false, false, "Oxel - %"},
        {"SaveAs", true, false, "% - Oxel"},
        {"FailedSave", false, true, "Oxel - % (read in part)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.SetCurrentFile(m_dir.file("half.mod"));
        doc.MarkReadInPart();
        // A count of 0 injects no failure, so the file system behaves normally. Only the plain
        // Save case is made to fail.
        testsupport::FaultyFileSystem fs(testsupport::FsCall::Write, c.fails ? 1 : 0, ENOSPC);
        const auto error =
            c.saveAs ? oxel::SaveAs(doc, m_dir.file("whole.mod"), fs) : oxel::Save(doc, fs);
        EXPECT_EQ(error.has_value(), c.fails);
        // The read-in-part mark is cleared exactly when the save succeeded. The failed save keeps
        // it and its caption note.
        EXPECT_EQ(doc.ReadInPart(), c.fails);
        std::string caption = c.caption;
        caption.replace(caption.find('%'), 1, doc.CurrentFile());
        EXPECT_EQ(doc.Caption(), caption);
    }
}

TEST(ReadInPart, EmptyingTheDocumentForgetsIt) {
    Document doc;
    doc.SetCurrentFile("/mods/half.mod");
    doc.MarkReadInPart();
    EXPECT_TRUE(doc.ReadInPart());
    // Clearing all values also drops the read-in-part mark and resets the caption to "Oxel".
    doc.ClearAllValue();
    EXPECT_FALSE(doc.ReadInPart());
    EXPECT_EQ(doc.Caption(), "Oxel");
}

}  // namespace
