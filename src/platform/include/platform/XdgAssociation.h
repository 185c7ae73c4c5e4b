// A file-type association on a freedesktop.org desktop: a shared-mime-info type for the
// extension, a desktop entry for the program, and the program as that type's default
// application.
//
//   platform::XdgAssociation xdg(identity, platform::XdgDirs::FromEnvironment(),
//                                platform::RunIfPresent);
//   if (auto failure = xdg.Register({"*.mod", "YaBB Mod File", "/opt/oxel/oxel", true})) ...
//   xdg.NotifyAssociationsChanged();
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mod_common/FileSystem.h"
#include "platform/DesktopAssociation.h"

namespace platform {

// Both end in "/".
struct XdgDirs {
    std::string dataHome;    // $XDG_DATA_HOME, else $HOME/.local/share/
    std::string configHome;  // $XDG_CONFIG_HOME, else $HOME/.config/

    // The user's writable folders as the desktop defines them; a relative value counts as unset.
    static XdgDirs FromEnvironment();
};

// The names the program owns on the desktop; registering writes only these and unregistering
// removes only these.
struct XdgIdentity {
    std::string mimeType;     // "text/x-yabb-mod"
    std::string packageFile;  // in <data>/mime/packages/
    std::string desktopId;    // in <data>/applications/
    std::string iconName;     // <data>/icons/hicolor/<n>x<n>/apps/<name>.png
    std::string programName;  // the desktop entry's Name
};

// Starts a program with arguments and waits for it; failures are not reported.
using CommandRunner =
    std::function<void(const std::string& program, const std::vector<std::string>& args)>;

// Runs the program when it is found on PATH (briefly waiting for it); else does nothing.
void RunIfPresent(const std::string& program, const std::vector<std::string>& args);

class XdgAssociation final : public DesktopAssociation {
  public:
    // iconPng: the picture installed when a type asks for an icon (square, iconSize pixels);
    // empty installs none.
    XdgAssociation(XdgIdentity identity, XdgDirs dirs, CommandRunner runner,
                   std::string iconPng = {}, int iconSize = 0,
                   modcommon::FileSystem& fs = modcommon::DefaultFileSystem());

    // Writes the mime package, the desktop entry (and icon), and puts the program first among the
    // type's default applications in mimeapps.list, keeping every other line. Running it again
    // gives the same files. The failure names the file and the reason; earlier steps stay.
    std::optional<modcommon::FileFailure> Register(const DesktopFileType& type) override;

    // Removes the mime package, the desktop entry and the icon, and the program from the type's
    // default applications; other lines and other programs' files stay. True when something was
    // there.
    bool Unregister(std::optional<modcommon::FileFailure>* failure = nullptr) override;

    // The desktop's caches of types and applications follow the files: runs
    // update-mime-database and update-desktop-database over the data folder.
    void NotifyAssociationsChanged() override;

    // Where the files live, for tests and the documentation.
    std::string PackagePath() const;
    std::string DesktopEntryPath() const;
    std::string IconPath() const;
    std::string MimeAppsPath() const;

  private:
    XdgDirs m_dirs;
    CommandRunner m_runner;
    std::string m_iconPng;
    int m_iconSize;
    XdgIdentity m_identity;
    modcommon::FileSystem& m_fs;
};

// The text of the mime package and the desktop entry for a type (exposed for tests).
std::string MimePackageXml(const XdgIdentity& identity, const DesktopFileType& type, bool icon);
std::string DesktopEntryText(const XdgIdentity& identity, const DesktopFileType& type, bool icon);
// mimeapps.list text with `desktopId` first for `mimeType` in [Default Applications], or with it
// taken out (an emptied entry line, and an emptied section, go too).
std::string MimeAppsWithDefault(const std::string& text, const std::string& mimeType,
                                const std::string& desktopId);
std::string MimeAppsWithoutDefault(const std::string& text, const std::string& mimeType,
                                   const std::string& desktopId);

}  // namespace platform
