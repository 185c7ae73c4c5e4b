// Journals that someone other than our own commit wrote, or that lead out of the folders a start
// works on: recovery must touch no file for them, and keep them aside or leave them in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "TestSupport.h"
#include "mod_common/ContentHash.h"
#include "mod_common/Journal.h"
#include "mod_common/Recovery.h"

namespace {

namespace fs = std::filesystem;
using modcommon::ContentIdOf;
using modcommon::HashKind;
using modcommon::Journal;
using modcommon::RecoveryResult;
using Outcome = modcommon::RecoveryResult::Outcome;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

const std::string kOld = "sub Post {\n}\n";
const std::string kNew = "sub Post {\n    reply();\n}\n";
const std::string kPrecious = "the only copy of something that matters\n";
const std::string kTemp = ".Post.pl.tmp-1-0-a";
const std::string kBackup = ".Post.pl.bak-1-0-a";

bool HoldsYaBB(const std::string& folder) {
    return fs::exists(folder + "YaBB.pl");
}

// Every name below `folder` with its bytes, or where it links to; the journals left out.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (name.rfind("install.journal", 0) == 0) {
            continue;
        }
        if (it->is_symlink()) {
            files[it->path().string()] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            files[it->path().string()] = ReadFile(it->path());
        }
    }
    return files;
}

// A program folder, the forum it works on, and a folder outside both with a file that matters.
// The forum's Post.pl holds a run's new content, its backup the old one: a recovery that trusted
// a journal of that run would put the old one back.
struct Machine {
    Machine() {
        WriteFile(forum.file("YaBB.pl"), "#!/usr/bin/perl\n");
        WriteFile(forum.file("Sources/Post.pl"), kNew);
        WriteFile(forum.file("Sources/" + kBackup), kOld);
        WriteFile(program.file("install.log"), "YaBB 2.1\\Other.mod\r\n");
        WriteFile(outside.file("precious.txt"), kPrecious);
    }

    std::string JournalPath() const { return program.file("install.journal"); }
    std::vector<std::string> Trusted() const { return {program.folder(), forum.folder()}; }
    std::map<std::string, std::string> Everything() const {
        std::map<std::string, std::string> all = Snapshot(program.folder());
        all.merge(Snapshot(forum.folder()));
        all.merge(Snapshot(outside.folder()));
        return all;
    }

    // The journal our commit would have written for that run, to be undone; with FNV-1a
    // fingerprints, as the version before wrote them.
    std::string Genuine(HashKind hashes = HashKind::Xxh3) const {
        Journal journal;
        journal.title = "installation of YaBB 2.1\\Reply.mod";
        journal.undo = true;
        journal.roots = {forum.folder(), program.folder()};
        journal.hashes = hashes;
        journal.files = {{0, "Sources/Post.pl", kTemp, kBackup, ContentIdOf(kOld, hashes),
                          ContentIdOf(kNew, hashes)}};
        return modcommon::FormatJournal(journal);
    }

    // Puts the genuine journal in place as our commit would (its owner's alone) and recovers.
    RecoveryResult RecoverGenuine(HashKind hashes = HashKind::Xxh3) const {
        WriteFile(JournalPath(), Genuine(hashes));
        fs::permissions(JournalPath(), fs::perms(0600));
        return modcommon::RecoverJournal(JournalPath(), Trusted(), modcommon::DefaultFileSystem(),
                                         HoldsYaBB);
    }

    // A well-sealed journal with a single file, a run that would be undone unless `commit`.
    std::string Crafted(std::vector<std::string> roots, size_t root, const std::string& name,
                        const std::string& temp, std::optional<std::string> before,
                        const std::string& after, bool commit = false) const {
        Journal journal;
        journal.title = "installation of Crafted.mod";
        journal.undo = !commit;
        journal.roots = std::move(roots);
        journal.files = {{root, name, temp, "",
                          before ? std::optional(ContentIdOf(*before)) : std::nullopt,
                          ContentIdOf(after)}};
        if (before) {
            journal.files[0].backup = "." + fs::path(name).filename().string() + ".bak-1-0-a";
        }
        return modcommon::FormatJournal(journal);
    }

    TempDir program;
    TempDir forum;
    TempDir outside;
};

struct CraftedCase {
    const char* name;
    std::function<std::string(Machine&)> journal;   // writes what it needs, gives the text
    std::function<void(Machine&)> afterwards = {};  // the journal file's mode, owner or link
    Outcome outcome = Outcome::Untrusted;
    bool rootOnly = false;  // only root can give a file to another user
};

TEST(RecoveryTrust, CraftedJournalsTouchNothing) {
    const std::vector<CraftedCase> cases = {
        {"roots chosen by the journal: a folder that is no forum",
         [](Machine& m) {
             return m.Crafted({m.program.folder(), m.outside.folder()}, 1, "precious.txt",
                              ".precious.txt.tmp-1-0-a", std::nullopt, kPrecious);
         }},
        {"roots chosen by the journal: the outside folder alone",
         [](Machine& m) {
             return m.Crafted({m.outside.folder()}, 0, "precious.txt", ".precious.txt.tmp-1-0-a",
                              std::nullopt, kPrecious);
         }},
        {"our roots, a name climbing out of the forum",
         [](Machine& m) {
             const std::string name =
                 "../" + m.outside.path().filename().string() + "/precious.txt";
             return m.Crafted(m.Trusted(), 1, name, ".precious.txt.tmp-1-0-a", std::nullopt,
                              kPrecious);
         }},
        {"a name inside a folder of the forum linked outside",
         [](Machine& m) {
             fs::create_directory_symlink(m.outside.path(), m.forum.file("Attachments"));
             return m.Crafted(m.Trusted(), 1, "Attachments/precious.txt", ".precious.txt.tmp-1-0-a",
                              std::nullopt, kPrecious);
         }},
        {"a temporary placed beforehand outside, through a linked folder",
         [](Machine& m) {
             fs::create_directory_symlink(m.outside.path(), m.forum.file("Attachments"));
             WriteFile(m.outside.file(".precious.txt.tmp-1-0-a"), "planted\n");
             return m.Crafted(m.Trusted(), 1, "Attachments/precious.txt", ".precious.txt.tmp-1-0-a",
                              kPrecious, "planted\n", /*commit=*/true);
         }},
        {"a forum file that is a link to a file outside",
         [](Machine& m) {
             fs::create_symlink(m.outside.file("precious.txt"), m.forum.file("Sources/Evil.pl"));
             WriteFile(m.forum.file("Sources/.Evil.pl.tmp-1-0-a"), "planted\n");
             return m.Crafted(m.Trusted(), 1, "Sources/Evil.pl", ".Evil.pl.tmp-1-0-a", kPrecious,
                              "planted\n", /*commit=*/true);
         },
         {},
         Outcome::Stuck},
        {"a journal of ours that others may write", [](Machine& m) { return m.Genuine(); },
         [](Machine& m) { fs::permissions(m.JournalPath(), fs::perms(0664)); }},
        {"a journal of ours owned by another user", [](Machine& m) { return m.Genuine(); },
         [](Machine& m) { ASSERT_EQ(::chown(m.JournalPath().c_str(), 65534, 65534), 0); },
         Outcome::Untrusted,
         /*rootOnly=*/true},
        {"a link to a journal of ours", [](Machine& m) { return m.Genuine(); },
         [](Machine& m) {
             fs::rename(m.JournalPath(), m.outside.file("install.journal"));
             fs::create_symlink(m.outside.file("install.journal"), m.JournalPath());
         }},
        {"a journal of the first version",
         [](Machine& m) {
             const std::string body =
                 "kestrune-journal 1\ntitle x\nstate undo\nroot " + m.forum.folder() + "\nfile " +
                 m.forum.file("Sources/Post.pl") + " " + m.forum.file("Sources/Post.pl") + " " +
                 m.forum.file("Sources/" + kTemp) + " " + m.forum.file("Sources/" + kBackup) + " " +
                 std::to_string(kOld.size()) + " " + modcommon::ContentHash(kOld) + " " +
                 std::to_string(kNew.size()) + " " + modcommon::ContentHash(kNew) + "\n";
             return body + "end " + modcommon::ContentHash(body) + "\n";
         }},
        {"a torn journal",
         [](Machine& m) {
             const std::string text = m.Genuine();
             return text.substr(0, text.size() / 2);
         }},
        {"garbage",
         [](Machine&) {
             return std::string(
                 "\x7f"
                 "ELF\x02\x01 junk\n");
         }},
    };
    for (const CraftedCase& c : cases) {
        if (c.rootOnly && ::geteuid() != 0) {
            continue;
        }
        Machine m;
        const std::string text = c.journal(m);
        WriteFile(m.JournalPath(), text);
        fs::permissions(m.JournalPath(), fs::perms(0600));
        if (c.afterwards) {
            c.afterwards(m);
        }
        const auto before = m.Everything();

        const RecoveryResult result = modcommon::RecoverJournal(
            m.JournalPath(), m.Trusted(), modcommon::DefaultFileSystem(), HoldsYaBB);

        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.detail;
        EXPECT_EQ(m.Everything(), before) << c.name;
        const std::string kept = c.outcome == Outcome::Untrusted
                                     ? m.program.file("install.journal.untrusted-1")
                                     : m.JournalPath();
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << c.name << ": " << result.detail;
        if (c.outcome == Outcome::Untrusted) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(m.JournalPath()))) << c.name;
            EXPECT_NE(result.detail.find("install.journal.untrusted-1"), std::string::npos)
                << c.name << ": " << result.detail;
        }
    }
}

// The same journal undone for real when it is ours: the rows above are refused for what they
// are, not because the run could not be undone.
TEST(RecoveryTrust, TheGenuineJournalIsUndone) {
    Machine m;
    const RecoveryResult result = m.RecoverGenuine();

    EXPECT_EQ(result.outcome, Outcome::Undone) << result.detail;
    EXPECT_EQ(ReadFile(m.forum.file("Sources/Post.pl")), kOld);
    EXPECT_FALSE(fs::exists(m.forum.file("Sources/" + kBackup)));
    EXPECT_FALSE(fs::exists(m.JournalPath()));
}

// A journal left by the version before, which fingerprinted with FNV-1a, is still recognised:
// its files are hashed the way it says, so the backup is known as the original and put back.
TEST(RecoveryTrust, AJournalOfTheVersionBeforeIsStillUndone) {
    Machine m;
    ASSERT_EQ(m.Genuine(HashKind::Fnv1a).rfind("kestrune-journal 2\n", 0), 0u);
    const RecoveryResult result = m.RecoverGenuine(HashKind::Fnv1a);

    EXPECT_EQ(result.outcome, Outcome::Undone) << result.detail;
    EXPECT_EQ(ReadFile(m.forum.file("Sources/Post.pl")), kOld);
    EXPECT_FALSE(fs::exists(m.forum.file("Sources/" + kBackup)));
    EXPECT_FALSE(fs::exists(m.JournalPath()));
}

// A run on another forum of the same program folder waits for a start there: one on this forum
// leaves it, and the start whose roots are that forum's puts it right.
TEST(RecoveryTrust, AJournalOfAnotherForumWaitsForAStartThere) {
    Machine m;
    TempDir other;
    WriteFile(other.file("YaBB.pl"), "#!/usr/bin/perl\n");
    WriteFile(other.file("Sources/Post.pl"), kNew);
    WriteFile(other.file("Sources/" + kBackup), kOld);
    Journal journal;
    journal.title = "installation of YaBB 2.1\\Reply.mod";
    journal.undo = true;
    journal.roots = {*modcommon::RealFolder(other.folder()), m.program.folder()};
    journal.files = {{0, "Sources/Post.pl", kTemp, kBackup, ContentIdOf(kOld), ContentIdOf(kNew)}};
    WriteFile(m.JournalPath(), modcommon::FormatJournal(journal));
    fs::permissions(m.JournalPath(), fs::perms(0600));
    const auto before = m.Everything();

    const RecoveryResult here = modcommon::RecoverJournal(
        m.JournalPath(), m.Trusted(), modcommon::DefaultFileSystem(), HoldsYaBB);

    EXPECT_EQ(here.outcome, Outcome::OtherForum) << here.detail;
    EXPECT_EQ(here.otherFolder, journal.roots[0]);
    EXPECT_EQ(here.title, journal.title);
    EXPECT_EQ(m.Everything(), before);
    EXPECT_EQ(ReadFile(other.file("Sources/Post.pl")), kNew);
    ASSERT_TRUE(fs::exists(m.JournalPath()));

    const RecoveryResult there =
        modcommon::RecoverJournal(m.JournalPath(), {m.program.folder(), other.folder()},
                                  modcommon::DefaultFileSystem(), HoldsYaBB);

    EXPECT_EQ(there.outcome, Outcome::Undone) << there.detail;
    EXPECT_EQ(ReadFile(other.file("Sources/Post.pl")), kOld);
    EXPECT_FALSE(fs::exists(m.JournalPath()));
}

// Whatever stands under a temporary's or a backup's name stays unless it holds what the journal
// says the run put there.
TEST(RecoveryTrust, OnlyWhatTheRunWroteIsRemoved) {
    Machine m;
    WriteFile(m.forum.file("Sources/Post.pl"), kOld);
    WriteFile(m.forum.file("Sources/" + kBackup), "not the original\n");
    WriteFile(m.forum.file("Sources/" + kTemp), kNew + "and more than the run wrote\n");
    const RecoveryResult result = m.RecoverGenuine();

    EXPECT_EQ(result.outcome, Outcome::Undone) << result.detail;
    EXPECT_EQ(ReadFile(m.forum.file("Sources/Post.pl")), kOld);
    EXPECT_EQ(ReadFile(m.forum.file("Sources/" + kBackup)), "not the original\n");
    EXPECT_EQ(ReadFile(m.forum.file("Sources/" + kTemp)), kNew + "and more than the run wrote\n");
    EXPECT_FALSE(fs::exists(m.JournalPath()));
}

}  // namespace
