// Mods and forum files with binary bytes, NUL bytes, huge sizes and endlessly overlapping
// blocks: read without a crash or a hang, and applied byte for byte or not at all.
#include <gtest/gtest.h>

#include <string>

#include "Installation.h"
#include "TestSupport.h"
#include "kestrune_core/ModFolders.h"
#include "mod_engine/ModParser.h"
#include "oxel_core/Document.h"
#include "oxel_core/ModReader.h"

namespace {

using hardening::CrLf;
using hardening::Installation;

// Answers Ok to every box a reader raises, so parsing goes on without a person.
modcommon::BoxAnswer AnswerOk(const modcommon::BoxRequest&) {
    return modcommon::BoxAnswer::Ok;
}

// Bytes of every value in a fixed pseudo-random order, with a few tags in between.
std::string BinaryNoise(size_t size) {
    std::string out;
    uint32_t state = 12345;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        out += static_cast<char>(state >> 24);
        if (state % 97 == 0) {
            out += "\r\n<replace>\r\n";
        } else if (state % 89 == 0) {
            out += "<SEARCH for>x</search FOR>\n";
        }
    }
    return out;
}

// The NUL sits right after the <id> block, so both readers must keep the id and drop the version
// and the step that follow it.
TEST(BadModText, TextEndsAtTheFirstNulByteInBothReaders) {
    const std::string text =
        CrLf({"<id>", "Before NUL", "</id>"}) + std::string(1, '\0') +
        CrLf({"<version>", "after", "</version>", "<edit file>", "x.pl", "</edit file>",
              "<search for>", "a", "</search for>", "<replace>", "b", "</replace>"});
    kestrune::TMod mod;
    kestrune::ParseModText(mod, text, "m.mod", "/f/YaBB.pl", AnswerOk);
    EXPECT_EQ(mod.Id, "Before NUL");
    EXPECT_EQ(mod.Version, "");
    EXPECT_TRUE(mod.Steps.empty());

    oxel::Document doc;
    // Stopping at the NUL still counts as Complete, not as a failed read.
    EXPECT_EQ(oxel::ReadModText(doc, text, AnswerOk), oxel::ReadStatus::Complete);
    EXPECT_EQ(doc.Value(oxel::Property::Id), "Before NUL");
    EXPECT_EQ(doc.Value(oxel::Property::Version), "");
    EXPECT_TRUE(doc.Tree().Empty());
}

TEST(BadModText, BinaryNoiseReadsWithoutACrashInBothReaders) {
    // 256 KiB of noise. For the first reader, only that any step it built has a valid action kind
    // is checked; for the second, only that it has left the loading state.
    const std::string noise = BinaryNoise(256 * 1024);
    kestrune::TMod mod;
    kestrune::ParseModText(mod, noise, "m.mod", "/f/YaBB.pl", AnswerOk);
    for (const kestrune::TStep& step : mod.Steps) {
        EXPECT_TRUE(modcommon::IsActionTag(static_cast<int>(step.Kind)));
    }
    oxel::Document doc;
    oxel::ReadModText(doc, noise, AnswerOk);
    EXPECT_FALSE(doc.Loading());
}

TEST(BadModText, BlocksOpeningInsideEachOtherStopBothReadersAndNothingIsInstalled) {
    // Every line opens a search block that runs to the last line: the text collected grows
    // with the square of the file's size.
    std::string text;
    // 3500 openings: if each block holds the lines from its opening to the end, the text collected
    // is about 3500 × 3501 / 2, roughly 6.1 million lines.
    for (int i = 0; i < 3500; ++i) {
        text += "<search for>\r\n";
    }
    text += "</search for>\r\n<replace>\r\nx\r\n</replace>\r\n";

    Installation installation;
    installation.AddMod("Overlap.mod", text);
    installation.Start();
    // The reader's text limit ends the parse, so the tick is put back, a box names the repeated
    // tags and Post.pl stays original.
    EXPECT_EQ(installation.Tick("Overlap.mod", true).decision, kestrune::TickDecision::PutBack);
    EXPECT_NE(installation.Boxes().TakeTexts().find("repeats its own tags"), std::string::npos);
    EXPECT_TRUE(installation.Session().lastParse().textLimitReached);
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
              hardening::kPostOriginal);

    oxel::Document doc;
    // The second reader reports the same input as TooMuchOverlap.
    EXPECT_EQ(oxel::ReadModText(doc, text, AnswerOk), oxel::ReadStatus::TooMuchOverlap);
}

TEST(BadForumFile, BinaryAndNulBytesAroundTheEditedLineSurviveInstallAndUninstall) {
    Installation installation;
    // The length 4 is needed because the literal starts with a NUL byte; without it the string
    // would end at once and be empty.
    const std::string binary = std::string("\0\x01\xff\xfe", 4) + "\xe9t\xe9 \x80\x9f";
    // The binary bytes sit on the lines just before and after the edited line, and the file ends
    // with three NULs. Install must change only the matching line, and uninstall must restore
    // every byte.
    const std::string original = "sub Post {" + binary + "\r\n    print $form;\r\n" + binary +
                                 "\r\n}\r\n" + std::string(3, '\0');
    testsupport::WriteFile(installation.ForumFile("Sources/Post.pl"), original);
    installation.Start();

    EXPECT_EQ(installation.Tick(std::string(hardening::kQuickReply), true).errorCount, 0);
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
              "sub Post {" + binary + "\r\n    print $form_with_reply;\r\n" + binary + "\r\n}\r\n" +
                  std::string(3, '\0'));
    EXPECT_EQ(installation.Tick(std::string(hardening::kQuickReply), false).errorCount, 0);
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")), original);
    EXPECT_EQ(installation.Boxes().TakeTexts(), "");
}

TEST(BadForumFile, HugeFilesAndLinesInstallAndUninstallExactly) {
    Installation installation;
    // 8 MB of forum script before the edited line, and a 2 MB line put in by the mod.
    std::string filler;
    // Numbered lines are added until the filler reaches at least 8 MiB, so no two lines are alike.
    for (int i = 0; filler.size() < 8 * 1024 * 1024; ++i) {
        filler += "    $x" + std::to_string(i) + " = 'a line of an old forum script';\r\n";
    }
    const std::string original = "sub Post {\r\n" + filler + "    print $form;\r\n}\r\n";
    testsupport::WriteFile(installation.ForumFile("Sources/Post.pl"), original);
    // 2 MiB of one character after "    # ", inserted as a single line before the matching line.
    const std::string hugeLine = "    # " + std::string(2 * 1024 * 1024, 'q');
    installation.AddMod("Huge.mod", CrLf({"<edit file>", "Sources/Post.pl", "</edit file>",
                                          "<search for>", "    print $form;", "</search for>",
                                          "<add before>", hugeLine, "</add before>"}));
    installation.Start();

    EXPECT_EQ(installation.Tick("Huge.mod", true).errorCount, 0);
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")),
              "sub Post {\r\n" + filler + hugeLine + "\r\n    print $form;\r\n}\r\n");
    // Uninstalling removes the inserted line and leaves the file byte for byte as before.
    EXPECT_EQ(installation.Tick("Huge.mod", false).errorCount, 0);
    EXPECT_EQ(testsupport::ReadFile(installation.ForumFile("Sources/Post.pl")), original);
}

}  // namespace
