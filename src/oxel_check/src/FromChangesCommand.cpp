// oxel --from-changes: compare two folders, write the mod, print what it holds.
#include "oxel_check/FromChangesCommand.h"

#include <map>

#include "oxel_check/FolderChanges.h"
#include "oxel_core/ModWriter.h"

namespace oxelcheck {
namespace {

// The usage text follows every usage error below.
constexpr const char* kUsage =
    "usage: oxel --from-changes ORIGINAL EDITED --output FILE.mod [--name TEXT] "
    "[--version TEXT] [--author TEXT]\n";

// The option that gave a property.
const char* OptionOf(oxel::Property property) {
    // The Id property, and any property not listed, maps to --name, the option whose value
    // FillDocument stores as the Id.
    switch (property) {
        case oxel::Property::Version:
            return "--version";
        case oxel::Property::Author:
            return "--author";
        default:
            return "--name";
    }
}

}  // namespace

// Options and folders may be mixed in any order from `args[1]` on; the command word in `args[0]`,
// the two folders and --output are checked only after all arguments are read.
int RunFromChanges(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> folders;
    // Values start empty, so options that aren't given pass on as empty text; `given` catches
    // repeats.
    std::map<std::string, std::string> values = {
        {"--output", ""}, {"--name", ""}, {"--version", ""}, {"--author", ""}};
    std::map<std::string, bool> given;
    for (size_t i = 1; i < args.size(); ++i) {
        auto option = values.find(args[i]);
        if (option != values.end()) {
            // An option as the last argument, or one seen before, is a usage error; for example
            // "--name a --name b" reports "--name given twice".
            if (i + 1 == args.size() || given[args[i]]) {
                err << "oxel: " << args[i]
                    << (given[args[i]] ? " given twice\n" : " needs a value\n") << kUsage;
                return kUsageError;
            }
            given[args[i]] = true;
            // The next argument is always taken as the value, so "--name --author" sets the name
            // to "--author".
            option->second = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            err << "oxel: unknown option " << args[i] << "\n" << kUsage;
            return kUsageError;
        } else {
            folders.push_back(args[i]);
        }
    }
    // Exactly two folders and a non-empty --output are required.
    if (args.empty() || args[0] != kFromChangesOption || folders.size() != 2 ||
        values["--output"].empty()) {
        err << kUsage;
        return kUsageError;
    }

    // A folder that can't be listed is reported with the usage error code.
    const FolderChanges changes = CompareFolders(folders[0], folders[1]);
    if (!changes.error.empty()) {
        err << "oxel: " << changes.error << "\n";
        return kUsageError;
    }
    // With no file to make steps for, either the copies are alike or every difference was left
    // out; the summary then says why.
    if (changes.files.empty()) {
        if (changes.left.empty()) {
            err << "oxel: no changes: the files of " << folders[0] << " and " << folders[1]
                << " are alike; no mod written\n";
        } else {
            err << "oxel: no change between " << folders[0] << " and " << folders[1]
                << " that a mod can make; no mod written\n"
                << Summary(changes);
        }
        return kNoChanges;
    }
    // The property check runs before anything is written, so no mod file appears when a property
    // can't be held.
    if (auto notHeld = FirstPropertyNotHeld(changes, values["--name"], values["--version"],
                                            values["--author"])) {
        err << "oxel: " << OptionOf(notHeld->property) << " holds \"" << notHeld->character
            << "\", which the mod's single-byte text can't hold ("
            << (notHeld->shownByForum ? "the changed forum files are single-byte"
                                      : "the changes are plain ASCII, and a forum is "
                                        "single-byte unless its files show UTF-8")
            << "). Give the " << oxel::PropertyName(notHeld->property)
            << " without it; no mod written\n";
        return kUsageError;
    }
    oxel::Document doc;
    FillDocument(doc, changes, values["--name"], values["--version"], values["--author"]);
    if (auto failure = oxel::SaveAs(doc, values["--output"])) {
        err << "oxel: can't write " << failure->path << ": " << failure->reason << "\n";
        return kUsageError;
    }
    out << Summary(changes) << "Written to " << values["--output"] << "\n";
    // The exit code tells whether every difference made it into the mod or some were left out.
    return changes.left.empty() ? kAllChanges : kSomeChangesLeft;
}

}  // namespace oxelcheck
