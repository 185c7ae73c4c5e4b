// Making a program the desktop's handler of a file type, and undoing it. Oxel calls this
// interface; the freedesktop.org implementation is XdgAssociation, and tests can put in one
// over temporary folders.
//
//   platform::DesktopAssociation& desktop = ...;
//   if (auto failure = desktop.Register({"*.mod", "YaBB Mod File", "/opt/oxel/oxel", true})) ...
//   desktop.NotifyAssociationsChanged();
#pragma once

#include <optional>
#include <string>

#include "mod_common/FileFailure.h"

namespace platform {

// One file type to register.
struct DesktopFileType {
    std::string glob;         // "*.mod"
    std::string description;  // the type's comment, "YaBB Mod File"
    std::string program;      // full path of the program that opens these files
    bool withIcon = false;    // install the icon and name it for the type and the program
};

class DesktopAssociation {
  public:
    virtual ~DesktopAssociation() = default;

    // Makes the program the type's default handler. The failure names the file and the
    // reason; the steps before it stay done.
    virtual std::optional<modcommon::FileFailure> Register(const DesktopFileType& type) = 0;

    // Takes back only what Register wrote. True when something was there; the first file that
    // could not be read, written or removed goes to *failure.
    virtual bool Unregister(std::optional<modcommon::FileFailure>* failure = nullptr) = 0;

    // The desktop's caches of types and applications follow the files.
    virtual void NotifyAssociationsChanged() = 0;
};

}  // namespace platform
