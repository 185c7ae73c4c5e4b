// Parses kestrune-cli's arguments with CLI11 and checks which options go with which command.
#include "kestrune_cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <vector>

#include "kestrune_cli/CliSession.h"

namespace kestrune::cli {
namespace {

// One subcommand: its word, the Command it sets, its help text, and whether it takes a required
// MOD argument.
struct CommandSpec {
    const char* name;
    Command command;
    const char* help;
    bool takesMod;
};

// Built once. The order here is the order in which the subcommands are added, and so the order
// --help lists them.
const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"list", Command::List,
         "The mod folders, the selected folder's mods ([x]: installed), and the counter", false},
        {"info", Command::Info,
         "A mod's name, version, author, homepage, description, files to edit and steps", true},
        {"install", Command::Install,
         "Apply every step; the files are written only if all of them succeed (a .mod file "
         "outside the mod folders is copied into the selected one first)",
         true},
        {"uninstall", Command::Uninstall, "Take every step back, likewise all or nothing", true},
        {"show", Command::Show,
         "The manual display: each step as the install window shows it; changes nothing", true},
        {"mark", Command::Mark, "Record the mod as installed without changing any file", true},
        {"unmark", Command::Unmark, "Record the mod as not installed without changing any file",
         true},
        {"clear-log", Command::ClearLog, "Empty install.log", false},
        {"status", Command::Status,
         "Each mod's state as the forum files show it, beside install.log's record; exit 5 "
         "when they disagree, 6 when the files can't vouch for it. MOD is optional",
         false},
        {"add", Command::Add,
         "Copy a .mod file (a path) into the selected mod folder, so it can be installed", true},
        {"apply", Command::Apply,
         "Install (+MOD) and uninstall (-MOD) in the order given as one transaction: all of "
         "them, or nothing if any step fails",
         false},
        {"upgrade", Command::Upgrade,
         "Replace an installed mod by another version of it (same <id>, another <version>) in "
         "one transaction",
         true},
        {"plan", Command::Plan,
         "Simulate installs (+MOD) and uninstalls (-MOD) in the order given, from the files as "
         "they are; writes nothing",
         false},
    };
    return commands;
}

// Checks the parsed options against the command and returns the first rule broken as a message, or
// nothing. "runs" are install, uninstall, apply and upgrade; "reads" are status and plan. Each
// flag is allowed only with the commands its message names.
std::optional<std::string> CheckCombination(const CliOptions& options) {
    const bool runs = options.command == Command::Install ||
                      options.command == Command::Uninstall || options.command == Command::Apply ||
                      options.command == Command::Upgrade;
    const bool reads = options.command == Command::Status || options.command == Command::Plan;
    if ((options.dryRun || options.diff) && !runs) {
        return "--dry-run and --diff go with install, uninstall, apply and upgrade only";
    }
    if (options.json && options.command != Command::List && options.command != Command::Info &&
        !reads) {
        return "--json goes with list, info, status and plan only";
    }
    if (options.noLinebreakCheck && !runs && !reads) {
        return "--no-linebreak-check goes with install, uninstall, apply, upgrade, status and plan "
               "only";
    }
    if (options.force && !runs && options.command != Command::Add) {
        return "--force goes with install, uninstall, apply, upgrade and add only";
    }
    if (options.verbose && options.command != Command::Status) {
        return "--verbose goes with status only";
    }
    // Only plan and apply take +MOD/-MOD items, and each needs at least one. Any other command
    // with items is refused, naming the first of them.
    const bool listsItems = options.command == Command::Plan || options.command == Command::Apply;
    if (listsItems && options.plan.empty()) {
        return std::string(options.command == Command::Plan ? "plan" : "apply") +
               " needs at least one +MOD or -MOD";
    }
    // Items are taken after any argument that reads "plan" or "apply". So "info plan +x", with a
    // mod named plan, leaves "+x" here and is refused as an unexpected argument.
    if (!listsItems && !options.plan.empty()) {
        return "unexpected argument \"" + options.plan.front() + "\"";
    }
    return std::nullopt;
}

// A plan's "-MOD" would read as an option, so the plan's items are taken out before the rest
// is parsed: every "+..." and single-dash "-..." after the word "plan".
std::vector<const char*> TakePlanItems(int argc, const char* const* argv,
                                       std::vector<std::string>& plan) {
    // argv[0], the program name, always stays in rest, because CLI11's parse expects it first.
    std::vector<const char*> rest;
    bool afterPlan = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An item has at least two characters and starts with + or a single -. "--dry-run", a lone
        // "-" and "-h" are not items, so help still works after the command. Any other single-dash
        // word after the command word is taken as an item.
        const bool item =
            arg.size() > 1 && (arg[0] == '+' || (arg[0] == '-' && arg[1] != '-')) && arg != "-h";
        if (i > 0 && afterPlan && item) {
            plan.emplace_back(arg);
            continue;
        }
        // The command word itself stays in rest for CLI11, and words before it are never taken as
        // items.
        afterPlan = afterPlan || (i > 0 && (arg == "plan" || arg == "apply"));
        rest.push_back(argv[i]);
    }
    return rest;
}

// Where this program keeps its files, for --help: a user should not have to guess which of the
// two layouts applies.
std::string FoldersInUse() {
    // This is the layout without --home, so the footer shows the default folders even when --home
    // is given.
    const FolderLayout layout = FolderLayoutFor("");
    std::string text = "Folders in use (";
    text += layout.portable ? "portable: beside the program" : "installed: the user's own folders";
    text += "; --home DIR puts them all in DIR):\n";
    text += "  kestrune.ini              " + layout.settings + "\n";
    text += "  install.log, Mods/        " + layout.data + "\n";
    text += "  mod editor                " + layout.editor;
    return text;
}

}  // namespace

// Returns the options with kExitOk, or no options with the code to exit with: kExitOk after --help
// or --version, kExitBadInput for any parse or combination error. The plan items are taken out
// first, and CLI11 sees only the rest.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    CliOptions options;
    const std::vector<const char*> args = TakePlanItems(argc, argv, options.plan);
    CLI::App app{
        "Installs and uninstalls mods of a forum, with the same program folder (kestrune.ini, "
        "install.log, Mods/) as the Kestrune window.\n"
        "MOD is a file name in the selected mod folder, or a path (with a \"/\" in it) to a .mod "
        "file.\n"
        "Exit codes: 0 done; 1 a step failed (or would, in a plan), nothing was written; 2 usage "
        "error, bad input, or a run whose result the forum files already show; "
        "3 writing failed, nothing was changed; 4 the forum files were written but install.log "
        "could not be saved; 5 (status) install.log and the forum files disagree; 6 (status) "
        "the files can't tell whether a mod is installed, or a file it edits is missing or "
        "empty; 7 writing failed and a file could not be put back (the message says where its "
        "original is; the next command tries again).",
        "kestrune-cli"};
    app.set_version_flag("--version", std::string(kCliVersionText));
    // Given as a function, so the folder layout is worked out only when the help text is built.
    app.footer([] { return FoldersInUse(); });
    app.fallthrough();  // global options may stand after the command too
    // Exactly one command is required; none, or a second one, is a parse error.
    app.require_subcommand(1, 1);

    app.add_option("--home", options.home,
                   "A program folder holding kestrune.ini, install.log and Mods/ (default: the "
                   "folder of this program when it may be written, else the folders below)");
    app.add_option("--script", options.script,
                   "The forum's main script (default: Scriptpath in kestrune.ini)");
    app.add_option("--folder", options.folder,
                   "The mod folder (default: the one detected for the script, else the first)");
    app.add_flag("--dry-run", options.dryRun,
                 "install/uninstall: apply in memory and write nothing, neither forum files nor "
                 "install.log");
    app.add_flag("--diff", options.diff,
                 "install/uninstall: print the changes as a unified diff on standard output (the "
                 "run log then goes to standard error); apply it with patch -p1 in the forum "
                 "folder");
    app.add_flag("--json", options.json, "list/info/status/plan: print JSON");
    app.add_flag("--no-linebreak-check", options.noLinebreakCheck,
                 "install/uninstall/status/plan: edit the files with their line breaks as they "
                 "are, as LinebreakCheck=off does");
    // One flag with two uses: runs pass it on as allowRepeat, and AddMod passes it so that a
    // different file of the same name is replaced.
    app.add_flag("--force", options.force,
                 "install/uninstall: run even when the forum files show the mod installed "
                 "(uninstalled) already; install/add: replace a different mod file of that name "
                 "in the mod folder");
    app.add_flag("--verbose", options.verbose,
                 "status: every step of every mod, not only those that disagree with its state");

    for (const CommandSpec& spec : Commands()) {
        CLI::App* sub = app.add_subcommand(spec.name, spec.help);
        const Command command = spec.command;
        // The callback runs during parse for the command given, so options.command is set before
        // CheckCombination reads it. options is captured by reference and outlives the parse.
        sub->callback([&options, command] { options.command = command; });
        // MOD is required for the commands that take it, and upgrade also requires NEW. Status
        // alone has an optional MOD; list, clear-log, apply and plan take no positional.
        if (spec.takesMod) {
            sub->add_option("MOD", options.mod,
                            command == Command::Add       ? "The .mod file to copy"
                            : command == Command::Upgrade ? "The installed mod"
                                                          : "The mod")
                ->required();
            if (command == Command::Upgrade) {
                sub->add_option("NEW", options.newMod, "Its other version")->required();
            }
        } else if (command == Command::Status) {
            sub->add_option("MOD", options.mod, "Only this mod");
        }
    }

    try {
        // args still holds the program name first, which parse skips.
        app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::Success& e) {  // --help, --version
        // Prints the help or version text to out; the caller then exits with 0 and runs no
        // command.
        app.exit(e, out, err);
        return {std::nullopt, kExitOk};
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a misspelt command only as a missing one; name the word it did not know.
        std::vector<std::string> left = app.remaining();
        // With no command matched, the first word CLI11 left over is taken as the unknown command.
        // For example, "kestrune-cli instal x" reports unknown command "instal".
        if (app.get_subcommands().empty() && !left.empty()) {
            err << "kestrune-cli: unknown command \"" << left.front() << "\"";
        } else {
            err << "kestrune-cli: " << e.what();
        }
        err << "\nRun with --help for more information.\n";
        return {std::nullopt, kExitBadInput};
    }
    // Runs after the parse, once a callback has set the command.
    if (auto problem = CheckCombination(options)) {
        err << "kestrune-cli: " << *problem << "\n";
        return {std::nullopt, kExitBadInput};
    }
    return {options, kExitOk};
}

}  // namespace kestrune::cli
