/*
 * Checks RegistryStore, which keeps backslash-separated keys, each with an optional default string
 * value, in one classes-registry.ini file under a given folder. Each fixture test gets a fresh
 * temporary folder and a store bound to it. Several tests open a second store on the same folder,
 * so a change made through one store must be seen through the other. Changes and reads report
 * trouble as an optional FileFailure holding the file's path and the system's error text, empty on
 * success. FaultyFileSystem injects errors into chosen calls so that failed writes and renames can
 * be checked.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "TestSupport.h"
#include "platform/RegistryStore.h"

using namespace std::string_literals;
using platform::RegistryStore;
using testsupport::FaultyFileSystem;
using testsupport::FsCall;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

class RegistryStoreTest : public ::testing::Test {
  protected:
    TempDir m_dir;
    // m_dir is declared before m_store, and members are built in declaration order, so the folder
    // exists before the store is constructed from it.
    RegistryStore m_store{m_dir.folder()};
};

TEST_F(RegistryStoreTest, SetCreatesTheKeyAndItsParents) {
    // One set on a four-part key creates the three missing parents as well.
    ASSERT_EQ(m_store.setDefaultValue("modfile\\shell\\open\\command", "/opt/oxel \"%1\""),
              std::nullopt);

    EXPECT_EQ(m_store.defaultValue("modfile\\shell\\open\\command"), "/opt/oxel \"%1\"");
    for (const char* parent : {"modfile", "modfile\\shell", "modfile\\shell\\open"}) {
        EXPECT_TRUE(m_store.keyExists(parent)) << parent;
        // Parents exist but have no default value, which reads as nullopt and so differs from an
        // empty string.
        EXPECT_EQ(m_store.defaultValue(parent), std::nullopt) << parent;
    }
    EXPECT_FALSE(m_store.keyExists("modfile\\shell\\print"));
    // "shell" only matches a later part of a stored path, so lookups must start at the root.
    EXPECT_FALSE(m_store.keyExists("shell"));
}

TEST_F(RegistryStoreTest, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(m_store.setDefaultValue("ModFile\\DefaultIcon", "/opt/oxel,0"), std::nullopt);
    EXPECT_EQ(m_store.defaultValue("MODFILE\\defaulticon"), "/opt/oxel,0");

    ASSERT_EQ(m_store.setDefaultValue("modfile\\DEFAULTICON", "/usr/bin/oxel,0"), std::nullopt);
    EXPECT_EQ(m_store.defaultValue("ModFile\\DefaultIcon"), "/usr/bin/oxel,0");
    // The file keeps the spelling of the first write as its section header; the second write's
    // DEFAULTICON spelling must appear nowhere in it.
    const std::string file = ReadFile(m_store.filePath());
    EXPECT_NE(file.find("[ModFile\\DefaultIcon]"), std::string::npos) << file;
    EXPECT_EQ(file.find("DEFAULTICON"), std::string::npos) << file;
}

TEST_F(RegistryStoreTest, ValuesKeepEveryByte) {
    // The value mixes backslash, quotes, CR, LF, tab, a control byte, a zero byte (kept by the s
    // suffix), non-ASCII bytes, and text shaped like a section header and a default-value line, so
    // every byte must survive the file's format.
    const std::string value = "a \\ \"b\"\r\n\tc\x01\0 \xE9 \xC3\xA9\n[x]\n@=\"y\""s;
    ASSERT_EQ(m_store.setDefaultValue("odd", value), std::nullopt);
    ASSERT_EQ(m_store.setDefaultValue("empty", ""), std::nullopt);

    // A new store has only the file to go on, so the values must round-trip through it; the empty
    // value must come back as an empty string, not as missing.
    RegistryStore again(m_dir.folder());
    EXPECT_EQ(again.defaultValue("odd"), value);
    EXPECT_EQ(again.defaultValue("empty"), std::string());
}

TEST_F(RegistryStoreTest, DeleteTreeRemovesTheKeyAndSubkeysOnly) {
    ASSERT_EQ(m_store.setDefaultValue(".mod", "modfile"), std::nullopt);
    ASSERT_EQ(m_store.setDefaultValue("modfile", "YaBB Mod File"), std::nullopt);
    ASSERT_EQ(m_store.setDefaultValue("modfile\\DefaultIcon", "/opt/oxel,0"), std::nullopt);
    ASSERT_EQ(m_store.setDefaultValue("modfile\\shell\\open\\command", "/opt/oxel \"%1\""),
              std::nullopt);
    // Names that merely begin like the deleted key are other keys.
    ASSERT_EQ(m_store.setDefaultValue("modfile2", "other"), std::nullopt);
    ASSERT_EQ(m_store.setDefaultValue("modfile.backup\\x", "other"), std::nullopt);

    // Deleting with a different letter case still removes modfile and everything under it, while
    // keys that only share its leading letters stay.
    EXPECT_EQ(m_store.deleteKeyTree("MODFILE"), std::nullopt);

    for (const char* gone :
         {"modfile", "modfile\\DefaultIcon", "modfile\\shell", "modfile\\shell\\open\\command"}) {
        EXPECT_FALSE(m_store.keyExists(gone)) << gone;
    }
    EXPECT_EQ(m_store.defaultValue(".mod"), "modfile");
    EXPECT_EQ(m_store.defaultValue("modfile2"), "other");
    EXPECT_EQ(m_store.defaultValue("modfile.backup\\x"), "other");
}

TEST_F(RegistryStoreTest, DeletingAMissingKeyIsNoFailureAndWritesNothing) {
    EXPECT_EQ(m_store.deleteKeyTree("modfile"), std::nullopt);
    // No file existed before, and deleting nothing must not create one.
    EXPECT_FALSE(std::filesystem::exists(m_store.filePath()));
}

TEST_F(RegistryStoreTest, ChangesAreSeenByOtherInstances) {
    RegistryStore other(m_dir.folder());
    ASSERT_EQ(m_store.setDefaultValue(".mod", "modfile"), std::nullopt);
    EXPECT_EQ(other.defaultValue(".mod"), "modfile");

    ASSERT_EQ(other.deleteKeyTree(".mod"), std::nullopt);
    EXPECT_FALSE(m_store.keyExists(".mod"));
}

TEST(RegistryStore, CreatesItsFolderOnFirstWrite) {
    TempDir dir;
    RegistryStore store(dir.file("config/oxel"));
    ASSERT_EQ(store.setDefaultValue(".mod", "modfile"), std::nullopt);
    // The folder was given without a trailing slash, yet filePath joins it to the file name with
    // one, and the first write created both nested folders.
    EXPECT_EQ(store.filePath(), dir.file("config/oxel/classes-registry.ini"));
    EXPECT_TRUE(std::filesystem::is_regular_file(store.filePath()));
}

TEST_F(RegistryStoreTest, RejectsMalformedKeyNames) {
    // Refused are an empty name, leading, trailing or doubled separators (each leaves an empty
    // part) and names holding CR or LF; the reason quotes the name as given, and nothing is
    // written.
    for (const char* bad : {"", "\\modfile", "modfile\\", "modfile\\\\shell", "a\nb", "a\rb"}) {
        const auto failure = m_store.setDefaultValue(bad, "x");
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->reason, "Invalid key name: "s + bad);
        EXPECT_EQ(failure->path, m_store.filePath());
    }
    EXPECT_FALSE(std::filesystem::exists(m_store.filePath()));
}

TEST(RegistryStore, AFailedWriteIsReportedAndChangesNothing) {
    TempDir dir;
    ASSERT_EQ(RegistryStore(dir.folder()).setDefaultValue(".mod", "old"), std::nullopt);
    const std::string before = ReadFile(dir.file("classes-registry.ini"));

    // Writes fail with ENOSPC, and the reason is the system's text for that error.
    FaultyFileSystem full(FsCall::Write, 1, ENOSPC);
    RegistryStore store(dir.folder(), full);
    const auto noSpace = store.setDefaultValue(".mod", "new");
    ASSERT_TRUE(noSpace);
    EXPECT_EQ(noSpace->reason, "No space left on device");
    EXPECT_EQ(noSpace->path, store.filePath());
    // A missing key needs no write, so the full disk can't fail it.
    EXPECT_EQ(store.deleteKeyTree("other"), std::nullopt);

    // deleteKeyTree goes through a rename, and when the rename fails, the store file, compared
    // byte for byte below, must be left as it was.
    FaultyFileSystem denied(FsCall::Rename, 1, EACCES);
    RegistryStore store2(dir.folder(), denied);
    const auto denial = store2.deleteKeyTree(".mod");
    ASSERT_TRUE(denial);
    EXPECT_EQ(denial->reason, "Permission denied");

    EXPECT_EQ(ReadFile(dir.file("classes-registry.ini")), before);
    EXPECT_EQ(RegistryStore(dir.folder()).defaultValue(".mod"), "old");
}

TEST(RegistryStore, AnUnreadableStoreIsReported) {
    TempDir dir;
    // A folder stands where the file should be, so reading fails with the text for EISDIR.
    std::filesystem::create_directory(dir.file("classes-registry.ini"));
    RegistryStore store(dir.folder());
    const std::string couldNotRead = "Is a directory";
    std::optional<modcommon::FileFailure> failure;
    // keyExists and defaultValue report through an optional out-parameter while still returning
    // false and nullopt.
    EXPECT_FALSE(store.keyExists(".mod", &failure));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, store.filePath());
    EXPECT_EQ(failure->reason, couldNotRead);
    // Cleared so the next check proves that defaultValue sets the failure itself, not that it
    // survived from keyExists.
    failure.reset();
    EXPECT_EQ(store.defaultValue(".mod", &failure), std::nullopt);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, couldNotRead);
    for (const auto& change :
         {store.setDefaultValue(".mod", "modfile"), store.deleteKeyTree(".mod")}) {
        ASSERT_TRUE(change);
        EXPECT_EQ(change->path, store.filePath());
        EXPECT_EQ(change->reason, couldNotRead);
    }
}

TEST(RegistryStore, DefaultFolderFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied into a string, because the pointer returned by getenv may not stay
    // valid once setenv changes the variable.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/srv/conf", 1);
    EXPECT_EQ(RegistryStore::DefaultFolder(), "/srv/conf/oxel/");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative value is ignored and the fallback lies under the home folder, which varies by
    // machine, so only the last 14 characters, the length of "/.config/oxel/", are compared.
    const std::string fallback = RegistryStore::DefaultFolder();
    EXPECT_TRUE(fallback.size() > 14 && fallback.substr(fallback.size() - 14) == "/.config/oxel/")
        << fallback;
    if (saved != nullptr) {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
