// The journal of a multi-file commit: what a later start may trust, and recovery of what a
// crash or a failed undo left behind.
#include "mod_common/Journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "PowerCutFileSystem.h"
#include "TestSupport.h"
#include "mod_common/ContentHash.h"
#include "mod_common/Recovery.h"
#include "mod_common/SafeWrite.h"

namespace {

namespace fs = std::filesystem;
using modcommon::Journal;
using modcommon::RecoveryResult;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// A journal over two roots, where each entry's first field is its root index. Entry 0 replaces a
// file under the forum root, with temporary, backup, and the ids of its old and new content. Entry
// 1 is a new file under the program root, so it has no backup ("") and no old id.
Journal Sample(const std::string& forum, const std::string& program) {
    Journal journal;
    journal.title = "installation of YaBB 2.1\\Polls.mod";
    journal.roots = {forum, program};
    journal.files.push_back({0, "Sources/Post.pl", modcommon::SiblingName("Post.pl", "tmp"),
                             modcommon::SiblingName("Post.pl", "bak"),
                             modcommon::ContentIdOf("old"), modcommon::ContentIdOf("new")});
    journal.files.push_back({1, "install.log", modcommon::SiblingName("install.log", "tmp"), "",
                             std::nullopt, modcommon::ContentIdOf("YaBB 2.1\\Polls.mod\r\n")});
    return journal;
}

// FormatJournal followed by ParseJournal must give back the title, the roots and each entry's
// fields. PathOf joins an entry's root with its relative name, and the blanks and percent sign in
// the root survive the round trip.
TEST(JournalTest, ReadsBackWhatWasWritten) {
    const Journal journal = Sample("/srv/forum with blanks%/", "/opt/kestrune/");
    std::string whyNot;
    std::optional<Journal> read =
        modcommon::ParseJournal(modcommon::FormatJournal(journal), whyNot);
    ASSERT_TRUE(read) << whyNot;
    EXPECT_EQ(read->title, journal.title);
    EXPECT_EQ(read->roots, journal.roots);
    ASSERT_EQ(read->files.size(), 2u);
    EXPECT_EQ(read->PathOf(read->files[0]), "/srv/forum with blanks%/Sources/Post.pl");
    EXPECT_EQ(read->files[0].temp, journal.files[0].temp);
    EXPECT_EQ(read->files[0].backup, journal.files[0].backup);
    EXPECT_EQ(read->files[0].before, journal.files[0].before);
    EXPECT_EQ(read->PathOf(read->files[1]), "/opt/kestrune/install.log");
    // A file that did not exist before reads back without an old id.
    EXPECT_FALSE(read->files[1].before);
    EXPECT_EQ(read->files[1].after, journal.files[1].after);
}

// Each version's fingerprints are read as its own: those of the version before (FNV-1a) never
// pass for the new ones, nor the other way round.
TEST(JournalTest, EachVersionKeepsItsOwnHash) {
    // For each hash kind, a journal written with it reads back labelled with it. Its ids differ
    // from those the other kind gives for the same content, so content hashed one way never
    // matches ids of the other.
    for (const modcommon::HashKind hashes :
         {modcommon::HashKind::Xxh3, modcommon::HashKind::Fnv1a}) {
        Journal journal = Sample("/srv/forum/", "/opt/kestrune/");
        journal.hashes = hashes;
        journal.files[0].before = modcommon::ContentIdOf("old", hashes);
        journal.files[0].after = modcommon::ContentIdOf("new", hashes);
        std::string whyNot;
        std::optional<Journal> read =
            modcommon::ParseJournal(modcommon::FormatJournal(journal), whyNot);
        ASSERT_TRUE(read) << whyNot;
        EXPECT_EQ(read->hashes, hashes);
        EXPECT_EQ(read->files[0].after, modcommon::ContentIdOf("new", hashes));
        const modcommon::HashKind other = hashes == modcommon::HashKind::Xxh3
                                              ? modcommon::HashKind::Fnv1a
                                              : modcommon::HashKind::Xxh3;
        EXPECT_NE(read->files[0].after, modcommon::ContentIdOf("new", other));
    }
}

// Every variant below must make ParseJournal fail and leave a reason in whyNot.
TEST(JournalTest, UntrustworthyJournalsAreRefused) {
    const std::string good = modcommon::FormatJournal(Sample("/srv/forum/", "/opt/kestrune/"));
    // Cuts the trailing "end <hash>" line and seals the edited body again with ContentHash. The
    // edited text then passes the seal check, and only the rule the row targets can refuse it.
    auto resealed = [](std::string body) {
        body = body.substr(0, body.rfind("end "));
        return body + "end " + modcommon::ContentHash(body) + "\n";
    };
    // Replaces the first occurrence of `from` in the good text and reseals; `from` has to occur
    // there.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string body = good;
        body.replace(body.find(from), from.size(), to);
        return resealed(body);
    };
    // The torn rows and "a byte changed" keep the original seal, so they exercise the seal itself.
    // The resealed rows exercise the content rules: a known version label whose hash kind matches
    // the seal; relative names without "..", empty parts or NUL; roots that exist by index and are
    // absolute but not "/"; temporaries and backups named after their own file in its own folder;
    // and at least one file.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"torn in the middle", good.substr(0, good.size() / 2)},
        {"torn before its last byte", good.substr(0, good.size() - 1)},
        {"garbage",
         "\x7f"
         "ELF\x02\x01\x01 binary junk\n"},
        {"a byte changed", std::string(good).replace(good.find("Post"), 1, "p")},
        {"of the first version", replaced("kestrune-journal 3", "kestrune-journal 1")},
        {"fingerprinted as the version before but not labelled so",
         [&] {
             // Sealed with FNV-1a while the label still names the current version, so the seal
             // must be checked with the hash kind the label stands for.
             std::string body = good.substr(0, good.rfind("end "));
             return body + "end " + modcommon::ContentHash(body, modcommon::HashKind::Fnv1a) + "\n";
         }()},
        {"labelled as the version before but sealed with the new hash",
         replaced("kestrune-journal 3", "kestrune-journal 2")},
        {"an absolute name", replaced(" Sources/Post.pl ", " /etc/passwd ")},
        {"a name climbing out", replaced(" Sources/Post.pl ", " Sources/../../etc/passwd ")},
        {"a name with an empty part", replaced(" Sources/Post.pl ", " Sources//Post.pl ")},
        {"a name with a NUL", replaced(" Sources/Post.pl ", " Sources%00/Post.pl ")},
        {"a root with a NUL", replaced("root /srv/forum/", "root /srv/forum%00/")},
        {"a root that is not there", replaced("file 1 install.log", "file 2 install.log")},
        {"the root folder as root", replaced("root /srv/forum/", "root /")},
        {"a relative root", replaced("root /srv/forum/", "root srv/forum/")},
        {"a temporary not of our naming", replaced(" .Post.pl.tmp-", " important.txt.tmp-")},
        {"a temporary in another folder", replaced(" .Post.pl.tmp-", " ../.Post.pl.tmp-")},
        {"a backup of another file", replaced(" .Post.pl.bak-", " .YaBB.pl.bak-")},
        {"no files", resealed(good.substr(0, good.find("file ")) + "end \n")},
    };
    for (const auto& [name, text] : cases) {
        std::string whyNot;
        EXPECT_FALSE(modcommon::ParseJournal(text, whyNot)) << name;
        EXPECT_FALSE(whyNot.empty()) << name;
    }
}

// A journal that fails to parse is renamed to install.journal.untrusted-1 beside it, and the
// detail names that file. No other file is touched; with the journal moved away, a second recovery
// finds nothing to do.
TEST(JournalTest, UntrustedJournalIsKeptAsideAndNothingIsTouched) {
    TempDir program;
    WriteFile(program.file("forum.pl"), "precious");
    WriteFile(program.file("install.journal"), "kestrune-journal 1\ntitle torn");

    RecoveryResult result =
        modcommon::RecoverJournal(program.file("install.journal"), {program.folder()});

    EXPECT_EQ(result.outcome, RecoveryResult::Outcome::Untrusted);
    EXPECT_NE(result.detail.find("install.journal.untrusted-1"), std::string::npos)
        << result.detail;
    EXPECT_FALSE(fs::exists(program.file("install.journal")));
    EXPECT_EQ(ReadFile(program.file("install.journal.untrusted-1")),
              "kestrune-journal 1\ntitle torn");
    EXPECT_EQ(ReadFile(program.file("forum.pl")), "precious");
    EXPECT_EQ(
        modcommon::RecoverJournal(program.file("install.journal"), {program.folder()}).outcome,
        RecoveryResult::Outcome::Nothing);
}

// The third file's switch fails, and putting the first one back fails too: the first keeps its
// new content, its original stays in its backup, and the journal stays. The next start puts
// everything back and removes what is left.
TEST(JournalTest, FailedUndoKeepsTheOriginalAndTheNextStartPutsItBack) {
    TempDir dir;
    for (const char* name : {"a.pl", "b.pl", "c.pl"}) {
        WriteFile(dir.file(name), std::string("old ") + name);
    }
    const std::vector<modcommon::PendingWrite> files = {
        {dir.file("a.pl"), "new a"}, {dir.file("b.pl"), "new b"}, {dir.file("c.pl"), "new c"}};
    const modcommon::JournalPlace place{
        dir.file("install.journal"), "installation of X.mod", {dir.folder()}};
    // Renames: 1 the journal into place, 2-4 the three switches, 5 the journal's undo mark,
    // 6 putting a.pl back, 7 putting b.pl back.
    testsupport::FaultyFileSystem disk(testsupport::FsCall::Rename, std::set<int>{4, 6}, EIO);

    // The switch of c.pl (rename 4) fails, then putting a.pl back (rename 6) fails too. Putting
    // b.pl back (rename 7) still succeeds, which is why b.pl reads old below.
    auto failure = modcommon::CommitFiles(files, place, disk);

    // The failure names the file whose switch failed. Its state text says a.pl keeps the new
    // content and that the original sits in a dot-prefixed a.pl.bak- sibling.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, dir.file("c.pl"));
    EXPECT_NE(failure->state.find(dir.file("a.pl") + " holds the new content"), std::string::npos)
        << failure->state;
    EXPECT_NE(failure->state.find("its original is kept in " + dir.folder() + ".a.pl.bak-"),
              std::string::npos)
        << failure->state;
    EXPECT_EQ(ReadFile(dir.file("a.pl")), "new a");
    EXPECT_EQ(ReadFile(dir.file("b.pl")), "old b.pl");
    EXPECT_EQ(ReadFile(dir.file("c.pl")), "old c.pl");
    // The journal must remain so that the next start can finish the undo.
    ASSERT_TRUE(fs::exists(dir.file("install.journal")));

    // With the default file system, recovery puts a.pl back from its backup.
    RecoveryResult result = modcommon::RecoverJournal(dir.file("install.journal"), {dir.folder()});

    EXPECT_EQ(result.outcome, RecoveryResult::Outcome::Undone) << result.detail;
    EXPECT_EQ(result.title, "installation of X.mod");
    for (const char* name : {"a.pl", "b.pl", "c.pl"}) {
        EXPECT_EQ(ReadFile(dir.file(name)), std::string("old ") + name);
    }
    // After recovery only the three files remain: no backup, temporary or journal.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.pl", "b.pl", "c.pl"}));
}

// A recovery finds each file from the roots alone, never following a link: a file whose link
// leads out of them could not be put right after a crash, so it is not written at all. A link
// that stays inside is written through, as ever.
TEST(JournalTest, ACommitRefusesAFileWhoseLinkLeadsOutsideItsFolders) {
    struct Case {
        const char* name;
        const char* path;  // in the forum
        const char* link;  // the link in the forum and where it points, "" for none
        const char* to;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a file linked outside", "Post.pl", "Post.pl", "@/Post.pl", true},
        {"a file in a folder linked outside", "Sources/Post.pl", "Sources", "@", true},
        {"a file linked inside", "YaBB.pl", "YaBB.pl", "real/YaBB.pl", false},
    };
    for (const Case& c : cases) {
        TempDir forum;
        TempDir outside;
        // A leading '@' stands for the outside folder, so "@/Post.pl" points at the outside
        // Post.pl and "@" at the folder itself. "real/YaBB.pl" is taken relative to the link's own
        // folder.
        auto resolved = [&](std::string to) {
            return to[0] == '@' ? outside.path().string() + to.substr(1) : to;
        };
        WriteFile(forum.file("Display.pl"), "old display");
        WriteFile(outside.file("Post.pl"), "outside");
        WriteFile(forum.file("real/YaBB.pl"), "old yabb");
        fs::create_symlink(resolved(c.to), forum.file(c.link));
        const modcommon::JournalPlace place{
            forum.file("install.journal"), "installation of X.mod", {forum.folder()}};

        // Display.pl comes first, so a refused second file shows whether anything was written
        // before the refusal.
        auto failure = modcommon::CommitFiles(
            {{forum.file("Display.pl"), "new display"}, {forum.file(c.path), "new"}}, place);

        // In every case nothing outside is written, the link stays a link and no temporary is left
        // in either folder.
        EXPECT_EQ(ReadFile(outside.file("Post.pl")), "outside") << c.name;
        EXPECT_TRUE(fs::is_symlink(forum.file(c.link))) << c.name;
        EXPECT_EQ(testsupport::LeftoverTemporaries(forum.folder()), std::vector<std::string>())
            << c.name;
        EXPECT_EQ(testsupport::LeftoverTemporaries(outside.folder()), std::vector<std::string>())
            << c.name;
        // A refusal happens before any write, so even Display.pl keeps its old content. A link
        // that stays inside is written through to its target.
        if (c.refused) {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_EQ(failure->path, forum.file(c.path)) << c.name;
            EXPECT_EQ(failure->reason,
                      "the file is reached through a symbolic link that leads outside the forum "
                      "folder; a run there could not be put right after a crash")
                << c.name;
            EXPECT_EQ(ReadFile(forum.file("Display.pl")), "old display") << c.name;
        } else {
            // The streamed message, and with it failure->reason, is evaluated only when the check
            // fails, that is when `failure` holds a value.
            EXPECT_FALSE(failure) << c.name << ": " << failure->reason;
            EXPECT_EQ(ReadFile(forum.file("real/YaBB.pl")), "new") << c.name;
            EXPECT_EQ(ReadFile(forum.file("Display.pl")), "new display") << c.name;
        }
    }
}

// A recovery trusts no journal that others may write. Ours must not become one under a umask
// that lets the group write: a run killed once the journal is in place is still undone.
TEST(JournalTest, TheJournalIsWritableByItsOwnerAloneWhateverTheUmask) {
    TempDir dir;
    WriteFile(dir.file("a.pl"), "old a");
    WriteFile(dir.file("b.pl"), "old b");
    const modcommon::JournalPlace place{
        dir.file("install.journal"), "installation of X.mod", {dir.folder()}};
    // A umask of 0 lets through every permission a file is created with; the previous mask is
    // restored after the commit.
    const mode_t umask = ::umask(0);
    // Open, write, mode, flush, close and rename put the journal in place.
    testsupport::PowerCutFileSystem dying({}, 6);
    // The run stops once the journal is in place, before any file is switched, just as a run
    // killed at that point would.
    modcommon::CommitFiles({{dir.file("a.pl"), "new a"}, {dir.file("b.pl"), "new b"}}, place,
                           dying);
    ::umask(umask);

    ASSERT_TRUE(fs::exists(dir.file("install.journal")));
    // Even under umask 0 the journal is 0600, read and write for its owner only, so the recovery
    // below trusts it and undoes the run.
    EXPECT_EQ(fs::status(dir.file("install.journal")).permissions(), fs::perms(0600));
    EXPECT_EQ(modcommon::RecoverJournal(dir.file("install.journal"), {dir.folder()}).outcome,
              RecoveryResult::Outcome::Undone);
    // a.pl ends up with its old content, and no temporary is left behind.
    EXPECT_EQ(ReadFile(dir.file("a.pl")), "old a");
    EXPECT_EQ(testsupport::LeftoverTemporaries(dir.folder()), std::vector<std::string>());
}

}  // namespace
