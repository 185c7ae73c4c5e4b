// `oxel --check` as a function over streams: its exit codes, its table and its JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "oxel_check/CheckCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::TestData;

// What one run of the check command gave back: its exit code and everything it wrote to standard
// output and to standard error. The code stays -1 until a run sets it.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Puts "--check" in front of the given arguments, as a command line would hold them. It then runs
// RunCheck over string streams, so a test sees the exit code and both texts without starting a
// process.
Result Check(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> all = {"--check"};
    all.insert(all.end(), args.begin(), args.end());
    const int code = oxelcheck::RunCheck(all, out, err);
    return {code, out.str(), err.str()};
}

// Each test gets a fresh temporary folder holding a copy of the check/forum test data. Tests that
// add, read or remove forum files therefore never touch the shared data or each other.
class CheckCommand : public testing::Test {
  protected:
    CheckCommand() {
        fs::copy(TestData("check/forum"), m_dir.path() / "forum", fs::copy_options::recursive);
    }
    // Only the forum is copied; the mods are read straight from the test data.
    std::string Script() const { return m_dir.file("forum/YaBB.pl"); }
    static std::string Mod(const std::string& name) { return TestData("check/mods/" + name); }
    TempDir m_dir;
};

// The expected codes are 0 when every step passes, 1 when a step has a problem or the installer
// refuses the mod, and 2 when the command line or the files it names can't be used.
TEST_F(CheckCommand, ExitCodesForPassingFailingAndBadInput) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string printed;  // in the output or the error text
    };
    const std::string script = Script();
    // In MissingScript the first --script is good and the second names a forum that doesn't exist;
    // that one missing forum alone gives code 2.
    const std::vector<Case> cases = {
        {"Good", {Mod("good.mod"), "--script", script}, 0, "2 steps checked: 0 with problems"},
        {"OneStep", {Mod("mixed-breaks.mod"), "--script", script}, 1, "1 step checked: 1 with"},
        {"StepFails", {Mod("missing-file.mod"), "--script", script}, 1, "error 2: Could not find"},
        {"ParseFault",
         {Mod("unclosed.mod"), "--script", script},
         1,
         "The installer refuses the mod: Error Code 9"},
        {"NoScript", {Mod("good.mod")}, 2, "no forum to check against (--script)"},
        {"NoMod", {"--script", script}, 2, "no mod to check"},
        {"MissingMod", {m_dir.file("none.mod"), "--script", script}, 2, "can't read the mod"},
        {"MissingScript",
         {Mod("good.mod"), "--script", script, "--script", m_dir.file("x/YaBB.pl")},
         2,
         "the forum's main script " + m_dir.file("x/YaBB.pl") + " is missing"},
        {"UnknownOption", {Mod("good.mod"), "--script", script, "--jason"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Check(c.args);
        EXPECT_EQ(result.code, c.code) << result.out << result.err;
        // The expected text is looked for in both streams joined, so a case needn't say which
        // stream it appears in.
        EXPECT_NE((result.out + result.err).find(c.printed), std::string::npos)
            << result.out << result.err;
    }
}

TEST_F(CheckCommand, JsonNamesTheStepWhoseRemovalLandsHigherUpAndItsLine) {
    // The file is read before the run so the test can show afterwards that the check left it byte
    // for byte as it was.
    const std::string before = ReadFile(m_dir.path() / "forum/Sources/Post.pl");
    const Result result = Check({Mod("wrong-place.mod"), "--script", Script(), "--json"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out,
              "{\"forums\": [{\"script\": \"" + Script() +
                  "\", \"steps\": [{\"step\": 1, \"installs\": true, \"code\": 0, \"restores\": "
                  "true, \"cause\": \"\", \"warnings\": []}, {\"step\": 2, \"installs\": true, "
                  "\"code\": 0, \"restores\": false, \"line\": 6, \"cause\": \"The text of step 2 "
                  "also stands at line 6, higher up, and taking it out finds that one first.\", "
                  "\"warnings\": []}]}]}\n");
    // The forum is only read.
    EXPECT_EQ(ReadFile(m_dir.path() / "forum/Sources/Post.pl"), before);
}

// The second forum lacks Sources/Subs.pl, so good.mod fails there with error 2. The same mod
// passes on the first forum, so the exit code of 1 comes from the second forum alone.
TEST_F(CheckCommand, SeveralForumsEachGetTheirReportAndAllMustPass) {
    fs::copy(m_dir.path() / "forum", m_dir.path() / "other", fs::copy_options::recursive);
    fs::remove(m_dir.path() / "other/Sources/Subs.pl");
    const Result both =
        Check({Mod("good.mod"), "--script", Script(), "--script", m_dir.file("other/YaBB.pl")});
    EXPECT_EQ(both.code, 1);
    EXPECT_NE(both.out.find("Forum " + Script()), std::string::npos) << both.out;
    EXPECT_NE(both.out.find("Forum " + m_dir.file("other/YaBB.pl")), std::string::npos);
    EXPECT_NE(both.out.find("error 2: Could not find file to edit"), std::string::npos);
}

TEST(CheckJson, StringsAreEscapedAndAnyBytesGiveValidJson) {
    EXPECT_EQ(oxelcheck::JsonString("a\"b\\c\r\n\t\x01"), "\"a\\\"b\\\\c\\r\\n\\t\\u0001\"");
    // UTF-8 stays as it is; a Latin-1 byte, a cut sequence and an overlong one become characters.
    EXPECT_EQ(oxelcheck::JsonString("Caf\xc3\xa9"), "\"Caf\xc3\xa9\"");
    EXPECT_EQ(oxelcheck::JsonString("Caf\xe9 \xe2\x82 \xc0\xaf"),
              "\"Caf\\u00e9 \\u00e2\\u0082 \\u00c0\\u00af\"");
}

}  // namespace
