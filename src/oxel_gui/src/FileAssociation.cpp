// The four file-type keys of the .mod association, and the desktop's copy of it.
#include "oxel_gui/FileAssociation.h"

#include <QFile>

namespace oxelgui {
namespace {

// Icon size in pixels passed on to the desktop association.
constexpr int kOxelIconSize = 64;

}  // namespace

// Every dot is stripped from the extension: ".mod" gives key ".mod" and, with no type name, type
// "mod_auto_file". An empty extension or command returns no failure and writes nothing. Keys are
// written in order, and the first failure stops the rest while earlier keys stay written.
std::optional<modcommon::FileFailure> RegisterFileType(
    const std::string& extension, const std::string& fileType, const std::string& description,
    const std::string& programCommand, const std::string& icon, platform::RegistryStore& registry,
    platform::DesktopAssociation& desktop) {
    std::string bare;
    for (const char c : extension) {
        if (c != '.') {
            bare.push_back(c);
        }
    }
    if (bare.empty() || programCommand.empty()) {
        return std::nullopt;
    }
    const std::string ext = "." + bare;
    const std::string type = fileType.empty() ? bare + "_auto_file" : fileType;

    if (auto failure = registry.setDefaultValue(ext, type)) {
        return failure;
    }
    if (auto failure = registry.setDefaultValue(type, description)) {
        return failure;
    }
    if (!icon.empty()) {
        if (auto failure = registry.setDefaultValue(type + "\\DefaultIcon", icon)) {
            return failure;
        }
    }
    if (auto failure =
            registry.setDefaultValue(type + "\\shell\\open\\command", programCommand + " \"%1\"")) {
        return failure;
    }
    if (auto failure = desktop.Register({"*" + ext, description, programCommand, !icon.empty()})) {
        return failure;
    }
    desktop.NotifyAssociationsChanged();
    return std::nullopt;
}

std::optional<modcommon::FileFailure> UnregisterFileType(const std::string& extension,
                                                         platform::RegistryStore& registry,
                                                         platform::DesktopAssociation& desktop) {
    std::optional<modcommon::FileFailure> openFailure;
    // The type name is read before the extension key is deleted, since the type tree to delete is
    // found through it. A failure to look up the key is returned only when the key was not found.
    if (registry.keyExists(extension, &openFailure)) {
        const std::optional<std::string> type = registry.defaultValue(extension);
        if (auto failure = registry.deleteKeyTree(extension)) {
            return failure;
        }
        if (type && !type->empty()) {
            if (auto failure = registry.deleteKeyTree(*type)) {
                return failure;
            }
        }
    } else if (openFailure) {
        return openFailure;
    }
    // The desktop reads its caches, not the files, so it must hear of a removal too.
    std::optional<modcommon::FileFailure> failure;
    // The desktop side is unregistered even when the registry held no key. The desktop hears of
    // the change only when Unregister returns true, and its failure, if any, is the result.
    if (desktop.Unregister(&failure)) {
        desktop.NotifyAssociationsChanged();
    }
    return failure;
}

std::optional<modcommon::FileFailure> ChangeModAssociation(bool on, const std::string& programPath,
                                                           platform::RegistryStore& registry,
                                                           platform::DesktopAssociation& desktop) {
    // Always unregisters first, so switching on rebuilds the association from scratch. A failure,
    // or switching off, ends here.
    if (auto failure = UnregisterFileType(kModExtension, registry, desktop); failure || !on) {
        return failure;
    }
    return RegisterFileType(kModExtension, kModFileType, kModFileDescription, programPath,
                            programPath + ",0", registry, desktop);
}

// Builds the text with CR LF breaks and tells the user to toggle the option twice: off and on when
// it was on, on and off when it was off.
std::string AssociationFailureText(bool on, const modcommon::FileFailure& failure) {
    return modcommon::FailureText(on ? "Could not associate .mod files with Oxel."
                                     : "Could not remove Oxel's association with .mod files.",
                                  failure, "\r\n") +
           "\r\n\r\nThe option stays " + (on ? "on" : "off") +
           "; when that is put right, switch it " + (on ? "off and on" : "on and off") +
           " again in Tool > Preference... (\"Association with MOD file (*.mod)\").";
}

platform::XdgAssociation DesktopModAssociation() {
    std::string icon;
    QFile file(QStringLiteral(":/OXEL_ICON"));
    // An unreadable icon resource leaves the icon empty rather than failing.
    if (file.open(QIODevice::ReadOnly)) {
        icon = file.readAll().toStdString();
    }
    return platform::XdgAssociation(OxelDesktopIdentity(), platform::XdgDirs::FromEnvironment(),
                                    platform::RunIfPresent, std::move(icon), kOxelIconSize);
}

platform::XdgIdentity OxelDesktopIdentity() {
    return {"text/x-yabb-mod", "oxel-mod.xml", "oxel.desktop", "oxel", "Oxel"};
}

}  // namespace oxelgui
