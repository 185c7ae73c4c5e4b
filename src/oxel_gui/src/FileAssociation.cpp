// The four file-type keys of the .mod association, and the desktop's copy of it.
#include "oxel_gui/FileAssociation.h"

#include <QFile>

namespace oxelgui {
namespace {

constexpr int kOxelIconSize = 64;

std::optional<std::string> SetValue(platform::RegistryStore& registry, const std::string& key,
                                    const std::string& value) {
    if (auto failure = registry.setDefaultValue(key, value)) {
        return "Failed to set data for '" + key + "': " + failure->reason;
    }
    return std::nullopt;
}

std::optional<std::string> DeleteKey(platform::RegistryStore& registry, const std::string& key) {
    if (auto failure = registry.deleteKeyTree(key)) {
        return "Failed to delete key '" + key + "': " + failure->reason;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RegisterFileType(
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

    if (auto failure = SetValue(registry, ext, type)) {
        return failure;
    }
    if (auto failure = SetValue(registry, type, description)) {
        return failure;
    }
    if (!icon.empty()) {
        if (auto failure = SetValue(registry, type + "\\DefaultIcon", icon)) {
            return failure;
        }
    }
    if (auto failure =
            SetValue(registry, type + "\\shell\\open\\command", programCommand + " \"%1\"")) {
        return failure;
    }
    if (auto failure = desktop.Register({"*" + ext, description, programCommand, !icon.empty()})) {
        return failure;
    }
    desktop.NotifyAssociationsChanged();
    return std::nullopt;
}

std::optional<std::string> UnregisterFileType(const std::string& extension,
                                              platform::RegistryStore& registry,
                                              platform::DesktopAssociation& desktop) {
    std::optional<modcommon::FileFailure> openFailure;
    if (registry.keyExists(extension, &openFailure)) {
        const std::optional<std::string> type = registry.defaultValue(extension);
        if (auto failure = DeleteKey(registry, extension)) {
            return failure;
        }
        if (type && !type->empty()) {
            if (auto failure = DeleteKey(registry, *type)) {
                return failure;
            }
        }
    } else if (openFailure) {
        return "Failed to open key '" + extension + "': " + openFailure->reason;
    }
    // The desktop reads its caches, not the files, so it must hear of a removal too.
    std::optional<std::string> failure;
    if (desktop.Unregister(&failure)) {
        desktop.NotifyAssociationsChanged();
    }
    return failure;
}

std::optional<std::string> ChangeModAssociation(bool on, const std::string& programPath,
                                                platform::RegistryStore& registry,
                                                platform::DesktopAssociation& desktop) {
    if (auto failure = UnregisterFileType(kModExtension, registry, desktop); failure || !on) {
        return failure;
    }
    return RegisterFileType(kModExtension, kModFileType, kModFileDescription, programPath,
                            programPath + ",0", registry, desktop);
}

platform::XdgAssociation DesktopModAssociation() {
    std::string icon;
    QFile file(QStringLiteral(":/OXEL_ICON"));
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
