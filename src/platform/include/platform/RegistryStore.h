// A small key store standing in for the system registry's file-type keys: keys named with
// "\" between their parts ("modfile\shell\open\command"), compared without regard to the
// letter case of ASCII letters, each with an optional default value. Every change is written
// to one file at once, all or nothing; reads see what other instances wrote.
//
//   platform::RegistryStore classes(platform::RegistryStore::DefaultFolder());
//   if (auto failure = classes.setDefaultValue(".mod", "modfile")) report(failure->reason);
#pragma once

#include <optional>
#include <string>

#include "mod_common/FileFailure.h"
#include "mod_common/FileSystem.h"

namespace platform {

class RegistryStore {
  public:
    // folder ends in "/"; the store is the file "classes-registry.ini" in it. The folder is
    // created on the first write.
    explicit RegistryStore(std::string folder,
                           modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

    // $XDG_CONFIG_HOME/oxel/, else ~/.config/oxel/.
    static std::string DefaultFolder();
    static constexpr const char* kFileName = "classes-registry.ini";

    // Sets the key's default value, creating the key and its parents as needed. A failure when
    // the key name is not valid or the file can't be read or written.
    std::optional<modcommon::FileFailure> setDefaultValue(const std::string& key,
                                                          const std::string& value);

    // Empty when the key does not exist or has no default value, or when the file can't be
    // read (then *failure, if given, says why).
    std::optional<std::string> defaultValue(
        const std::string& key, std::optional<modcommon::FileFailure>* failure = nullptr) const;

    // False when the key does not exist or the file can't be read (then *failure says why).
    bool keyExists(const std::string& key,
                   std::optional<modcommon::FileFailure>* failure = nullptr) const;

    // Deletes the key with all its subkeys. A key that does not exist is already deleted, so
    // only a file that can't be read or written is a failure.
    std::optional<modcommon::FileFailure> deleteKeyTree(const std::string& key);

    std::string filePath() const { return m_folder + kFileName; }

  private:
    std::string m_folder;
    modcommon::FileSystem& m_fs;
};

}  // namespace platform
