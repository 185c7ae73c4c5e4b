// Running a mod's saved bytes in memory, forwards and back, as the installer would.
#include "oxel_check/CheckRun.h"

#include <optional>
#include <variant>

#include "mod_common/CommonEnds.h"
#include "mod_common/ContentHash.h"
#include "mod_common/ReadFile.h"
#include "mod_common/StepCode.h"
#include "mod_common/TextLines.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/LineBreaks.h"
#include "mod_engine/ModFileNames.h"
#include "mod_engine/ModParser.h"
#include "oxel_check/StepAdvice.h"
#include "oxel_check/StepReading.h"
#include "oxel_core/ModWriter.h"
#include "oxel_core/Paths.h"

namespace oxelcheck {
namespace {

using modcommon::StepCode;

// Where a step's text stands in its buffer after it was put in, followed through the splices of
// the steps after it. A splice that touches it leaves it unknown.
struct Placement {
    // Offset of the step's bytes in the buffer; size is how many bytes replaced the spliced range.
    size_t at = 0;
    size_t size = 0;
    // False until the step installs, and again once a splice overlaps it.
    bool known = false;
    int spoiledBy = 0;        // the step whose splice touched it, from 1
    bool breakAdded = false;  // it was put in on the file's last line, which had no line break
    size_t expectedAt = 0;    // where its action text stood when taking it out began
    size_t uninstallAt = 0;   // where taking it out found its text
    bool landsAway = false;   // taking it out found its text elsewhere
};

// A splice of [at, at + removed) into `inserted` bytes: the placements it moves or spoils.
void FollowSplice(std::vector<Placement>& placements, const std::vector<int>& onFile, size_t at,
                  size_t removed, size_t inserted, int step) {
    // onFile holds 0-based indexes of the steps installed on this buffer, while step counts from
    // 1; index + 1 == step skips the splicing step's own placement.
    for (int index : onFile) {
        Placement& p = placements[static_cast<size_t>(index)];
        if (!p.known || index + 1 == step) {
            continue;
        }
        // A placement that starts at or after the removed range shifts by the net change. For
        // example, at 100 with a splice at 40 that removes 10 bytes and inserts 25 moves to 115.
        // Because p.at >= at + removed, the unsigned sum cannot wrap.
        if (p.at >= at + removed) {
            p.at = p.at + inserted - removed;
        } else if (p.at + p.size > at) {
            p.known = false;
            p.spoiledBy = step;
        }
    }
}

// Each run of CR and LF that begins with "\r\n" becomes one space, so "a\r\n\r\nb" gives "a b". A
// lone "\n" stays.
std::string OneLine(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        const size_t end = text.find_first_not_of("\r\n", at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, " ");
    }
    return text;
}

// Only level-1 nodes become steps; each takes its file to edit from its parent. nodes is filled in
// step with the result, so index t of one matches index t of the other.
std::vector<kestrune::TStep> TreeSteps(const oxel::Document& doc, const std::string& script,
                                       std::vector<const oxel::ActionNode*>& nodes) {
    std::vector<kestrune::TStep> steps;
    for (const oxel::ActionNode* node : doc.Tree().PreOrder()) {
        if (node->Level() != 1) {
            continue;
        }
        const oxel::TItem& item = node->Item();
        steps.push_back({kestrune::AdaptFileName(node->Parent()->Item().FileToEdit, script),
                         item.SearchText, oxel::StepKindOf(item.Kind), item.ActionText});
        nodes.push_back(node);
    }
    return steps;
}

// Files the steps turn into the edited copy's bytes: there every step lands where it belongs.
std::vector<bool> ProvenFiles(const kestrune::TMod& mod, kestrune::DataFileList buffers,
                              const std::string& forumFolder, const std::string& editedFolder) {
    // buffers is a by-value copy here, so installing every step does not touch the caller's
    // buffers.
    std::vector<bool> proven(buffers.size(), false);
    if (editedFolder.empty()) {
        return proven;
    }
    for (int step = 1; step <= static_cast<int>(mod.Steps.size()); ++step) {
        // If any step fails, no file is proven.
        if (kestrune::ApplyStep(mod, step, true, forumFolder, buffers) != StepCode::Applied) {
            return proven;
        }
    }
    const std::string folder = editedFolder.back() == '/' ? editedFolder : editedFolder + "/";
    for (size_t b = 0; b < buffers.size(); ++b) {
        const std::optional<std::string> path =
            kestrune::ForumFilePath(folder, buffers[b].FileName);
        std::string edited;
        // A file is proven only when its path resolves, it reads without a failure and its bytes
        // equal what the installer would write.
        proven[b] = path && !modcommon::ReadRegularFile(*path, edited) &&
                    edited == kestrune::WrittenBytes(buffers[b], true);
    }
    return proven;
}

// Why a failed search failed: the hint, and for a text ending in an empty line the message too,
// since the installer's "spaces missing" is not what is wrong there.
void ExplainFailure(CheckRow& row, const std::string& content, const std::string& search) {
    row.hint = FailureHint(content, search, row.code);
    if (row.code == StepCode::PartOfLine && EndsInEmptyLine(content, search)) {
        row.message = kEndsInEmptyLineWarning;
    }
}

// A failed uninstall gets its error text, plus the spoiling step when there is one. Otherwise only
// the whole-file verdict is set; CheckModBytes may later turn Differs into Restored or add a
// cause.
void JudgeUninstall(CheckRow& row, const Placement& p, bool fileRestored) {
    if (row.uninstallCode != StepCode::Applied) {
        row.uninstall = UninstallResult::Failed;
        row.cause = "Taking it out fails with error " +
                    std::to_string(modcommon::MessageNumber(row.uninstallCode)) + ": " +
                    kestrune::FormatErrorMessage(modcommon::MessageNumber(row.uninstallCode),
                                                 {row.fileToEdit}) +
                    (p.spoiledBy != 0 ? " Step " + std::to_string(p.spoiledBy) +
                                            " changed the lines this step put in."
                                      : std::string());
        return;
    }
    row.uninstall = fileRestored ? UninstallResult::Restored : UninstallResult::Differs;
}

}  // namespace

std::string ForumScriptIn(const std::string& folder, const std::string& usualScript) {
    // base gains a trailing slash unless it is empty. With folder "/f", no usual script and none
    // found, the result is "/f/YaBB.pl".
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const std::string usual = usualScript.empty() ? "" : oxel::ExtractFileName(usualScript);
    const std::string found = kestrune::MainScriptIn(base, usual);
    return base + (!found.empty() ? found : !usual.empty() ? usual : "YaBB.pl");
}

bool CheckReport::Passes() const {
    if (!forumMissing.empty() || !parseFault.empty()) {
        return false;
    }
    for (const CheckRow& row : rows) {
        // Rows with step 0 have no installer step and do not fail the check.
        if (row.step != 0 && (!row.Installed() || !row.Restores())) {
            return false;
        }
    }
    return true;
}

CheckReport CheckDocument(const oxel::Document& doc, const std::string& forumScriptPath,
                          const std::string& editedFolder) {
    // The name appears only in messages.
    const std::string name = doc.CurrentFile().empty() ? std::string("the mod") : doc.CurrentFile();
    return CheckModBytes(oxel::AssembleMod(doc), name, doc, forumScriptPath, editedFolder);
}

// Parses the bytes as the installer would and pairs its steps with the tree's. It then installs
// every step in order on in-memory buffers, following where each step's bytes go, and uninstalls
// the installed ones in order. Last, it compares each buffer with its load fingerprint and names
// the step to blame. A missing forum gives a report with no rows.
CheckReport CheckModBytes(const std::string& modBytes, const std::string& modPath,
                          const oxel::Document& tree, const std::string& forumScriptPath,
                          const std::string& editedFolder) {
    CheckReport report;
    report.script = forumScriptPath;
    if (forumScriptPath.empty() || !modcommon::IsExistingFile(forumScriptPath)) {
        report.forumMissing = "The forum's main script " + forumScriptPath +
                              " is missing, so there is no forum to check against.";
        return report;
    }
    const std::string forumFolder = oxel::ExtractFilePath(forumScriptPath);

    kestrune::TMod mod;
    std::string faultText;
    const kestrune::ParseReport parse = kestrune::ParseModText(
        mod, modBytes, modPath, forumScriptPath, [&](const modcommon::BoxRequest& request) {
            if (faultText.empty()) {
                faultText = OneLine(request.text);
            }
            return modcommon::BoxAnswer::Ok;
        });
    std::vector<const oxel::ActionNode*> nodes;
    const std::vector<kestrune::TStep> treeSteps = TreeSteps(tree, forumScriptPath, nodes);
    // A fault outranks a missing mod tag.
    if (parse.faulted()) {
        report.parseFault = faultText;
    } else if (parse.noTag) {
        report.parseFault = "The file holds no mod tag at all; the installer takes it for no mod.";
    }
    if (!report.parseFault.empty()) {
        // The installer refuses the whole mod: no step of it installs.
        for (size_t t = 0; t < treeSteps.size(); ++t) {
            CheckRow row;
            row.node = nodes[t];
            row.step = static_cast<int>(t) + 1;
            row.fileToEdit = treeSteps[t].FileToEdit;
            row.notRead = true;
            row.reading = "The installer refuses the mod: " + report.parseFault;
            report.rows.push_back(std::move(row));
        }
        return report;
    }

    // Maps each installer step index to its row, -1 until paired.
    std::vector<int> rowOfStep(mod.Steps.size(), -1);
    for (const StepPairing& pair : PairSteps(treeSteps, mod.Steps)) {
        CheckRow row;
        // A pairing may have no tree node; the row then has no node.
        row.node = pair.tree >= 0 ? nodes[static_cast<size_t>(pair.tree)] : nullptr;
        row.reading = pair.reading;
        if (pair.installer >= 0) {
            row.step = pair.installer + 1;
            row.fileToEdit = mod.Steps[static_cast<size_t>(pair.installer)].FileToEdit;
            rowOfStep[static_cast<size_t>(pair.installer)] = static_cast<int>(report.rows.size());
        } else {
            row.notRead = true;
            row.fileToEdit = treeSteps[static_cast<size_t>(pair.tree)].FileToEdit;
        }
        report.rows.push_back(std::move(row));
    }
    auto rowOf = [&](size_t step) -> CheckRow& {
        return report.rows[static_cast<size_t>(rowOfStep[step])];
    };

    kestrune::DataFileList buffers;
    // One unreadable file marks every row and stops: no step is run.
    if (auto failure = kestrune::LoadDataFiles(buffers, mod, forumFolder, true)) {
        for (CheckRow& row : report.rows) {
            row.unreadable = true;
            row.message = "Can't read " + failure->path + ": " + failure->reason;
        }
        return report;
    }
    const std::vector<bool> proven = ProvenFiles(mod, buffers, forumFolder, editedFolder);

    // The steps on each buffer, and where each one's text went.
    std::vector<std::vector<int>> onFile(buffers.size());
    std::vector<Placement> placements(mod.Steps.size());
    for (size_t s = 0; s < mod.Steps.size(); ++s) {
        const kestrune::TStep& step = mod.Steps[s];
        CheckRow& row = rowOf(s);
        // -1 when the step's file is not among the buffers.
        const int index = kestrune::FindDataFile(step.FileToEdit, buffers);
        std::optional<kestrune::SpliceRange> range;
        if (index >= 0) {
            std::string& content = buffers[static_cast<size_t>(index)].Content;
            // Warnings read the buffer as the earlier steps left it.
            row.warnings =
                FragileStepWarnings(content, step.SearchText, proven[static_cast<size_t>(index)]);
            if (!step.SearchText.empty()) {
                // The search range is taken before ApplyStep changes the buffer.
                const auto found = kestrune::FindWholeLines(content, step.SearchText);
                if (const auto* where = std::get_if<kestrune::SpliceRange>(&found)) {
                    range = *where;
                }
            }
        }
        const size_t sizeBefore =
            index >= 0 ? buffers[static_cast<size_t>(index)].Content.size() : 0;
        row.code = kestrune::ApplyStep(mod, static_cast<int>(s) + 1, true, forumFolder, buffers);
        if (row.code != StepCode::Applied) {
            row.message = kestrune::FormatErrorMessage(modcommon::MessageNumber(row.code),
                                                       {forumFolder + step.FileToEdit});
            // A failed step leaves its buffer as it was: the hint reads the text the step met.
            if (modcommon::IsSearchFailure(row.code)) {
                ExplainFailure(row, buffers[static_cast<size_t>(index)].Content, step.SearchText);
            }
            continue;
        }
        const std::string& content = buffers[static_cast<size_t>(index)].Content;
        // The bytes now in place of the spliced range. For example, an old size of 500, a range of
        // 20 and a new size of 530 give 50.
        const size_t inserted = content.size() + range->length - sizeBefore;
        // The step is added before FollowSplice, which skips its own placement by step number.
        onFile[static_cast<size_t>(index)].push_back(static_cast<int>(s));
        FollowSplice(placements, onFile[static_cast<size_t>(index)], range->at, range->length,
                     inserted, static_cast<int>(s) + 1);
        Placement& p = placements[s];
        // The placement covers the whole replaced range, search text included where the step keeps
        // it.
        p = {range->at, inserted, true};
        // True when the range reached the buffer's end and no line break past the search text was
        // taken. For example, in "a\r\nb" (4 bytes) the search "b" is found at 3 with length 1, so
        // the result is true.
        p.breakAdded =
            range->at + range->length == sizeBefore && range->length == step.SearchText.size();
    }

    // Only what was installed is taken back, in the order the installer uninstalls: step 1 first.
    for (size_t s = 0; s < mod.Steps.size(); ++s) {
        CheckRow& row = rowOf(s);
        if (!row.Installed()) {
            continue;
        }
        const kestrune::TStep& step = mod.Steps[s];
        const size_t index = static_cast<size_t>(kestrune::FindDataFile(step.FileToEdit, buffers));
        const std::string& content = buffers[index].Content;
        // The action text is located before the uninstall splice moves things.
        const auto found = kestrune::FindWholeLines(content, step.ActionText);
        const size_t sizeBefore = content.size();
        row.uninstallCode =
            kestrune::ApplyStep(mod, static_cast<int>(s) + 1, false, forumFolder, buffers);
        if (row.uninstallCode != StepCode::Applied) {
            continue;
        }
        const auto& range = std::get<kestrune::SpliceRange>(found);
        Placement& p = placements[s];
        // For AddAfter the action text follows the search text and its 2-byte "\r\n", so a
        // placement at 120 with a 30-byte search is expected at 152; otherwise it is expected at
        // the placement's start.
        const size_t expected =
            p.at + (step.Kind == modcommon::ActionKind::AddAfter ? step.SearchText.size() + 2 : 0);
        p.expectedAt = expected;
        p.uninstallAt = range.at;
        // An unknown placement counts as landing away.
        p.landsAway = !p.known || range.at != expected;
        // The uninstall splice moves the remaining placements, just as the install splices did.
        const size_t inserted = buffers[index].Content.size() + range.length - sizeBefore;
        FollowSplice(placements, onFile[index], range.at, range.length, inserted,
                     static_cast<int>(s) + 1);
    }

    for (size_t b = 0; b < buffers.size(); ++b) {
        // Told by the fingerprint the load took: the file is read again only to say how it
        // differs.
        const std::string written = kestrune::WrittenBytes(buffers[b], true);
        // A buffer counts as restored when the bytes the installer would write give the same
        // content id the load recorded.
        const bool same = modcommon::ContentIdOf(written) == buffers[b].ReadAs;
        bool blamed = false;
        for (int s : onFile[b]) {
            CheckRow& row = rowOf(static_cast<size_t>(s));
            const Placement& p = placements[static_cast<size_t>(s)];
            JudgeUninstall(row, p, same);
            blamed = blamed || row.uninstall == UninstallResult::Failed;
            // A step is explained here only when the file differs, its own uninstall ran, and its
            // text was found away from where it was put.
            if (same || row.uninstall != UninstallResult::Differs || !p.landsAway) {
                continue;
            }
            row.uninstallLine = modcommon::LineNumberAt(buffers[b].Content, p.uninstallAt);
            const std::string number = std::to_string(s + 1);
            if (p.spoiledBy != 0) {
                row.cause = "Step " + std::to_string(p.spoiledBy) +
                            " changed the lines this step put in, so taking it out lands at line " +
                            std::to_string(row.uninstallLine) + ".";
            } else if (p.uninstallAt < p.expectedAt) {
                row.cause = "The text of step " + number + " also stands at line " +
                            std::to_string(row.uninstallLine) +
                            ", higher up, and taking it out finds that one first.";
            } else {
                row.cause =
                    "Taking it out lands at line " + std::to_string(row.uninstallLine) +
                    ", not at line " +
                    std::to_string(modcommon::LineNumberAt(buffers[b].Content, p.expectedAt)) +
                    " where it was put in.";
            }
            blamed = true;
        }
        // When the file matches, JudgeUninstall gave no Differs. When a step is blamed, uncaused
        // Differs rows are cleared as Restored.
        if (same || blamed) {
            // The steps at fault are named; the others gave back what they changed.
            for (int s : onFile[b]) {
                CheckRow& row = rowOf(static_cast<size_t>(s));
                if (row.uninstall == UninstallResult::Differs && row.cause.empty()) {
                    row.uninstall = UninstallResult::Restored;
                }
            }
            continue;
        }
        // Nothing landed elsewhere: a line break the file lacked, or line breaks it mixed.
        int culprit = -1;
        std::string cause;
        for (int s : onFile[b]) {
            if (placements[static_cast<size_t>(s)].breakAdded) {
                culprit = s;
                const std::string& search = mod.Steps[static_cast<size_t>(s)].SearchText;
                // A search that ends in "\r\n" ends in an empty line.
                cause = search.size() >= 2 && search.compare(search.size() - 2, 2, "\r\n") == 0
                            ? "Its search text ends in an empty line, which here is the end of "
                              "the file: taking the step out puts back an empty line that was "
                              "not there."
                            : "Its search text ends on the file's last line, which has no line "
                              "break: putting the step in gives it one, and taking it out "
                              "leaves it there.";
                break;
            }
        }
        // Otherwise the first step installed on the file takes the blame. If the original can't be
        // read, it stays empty.
        if (culprit < 0 && !onFile[b].empty()) {
            culprit = onFile[b].front();
            std::string original;
            if (auto path = kestrune::ForumFilePath(forumFolder, buffers[b].FileName)) {
                modcommon::ReadRegularFile(*path, original);
            }
            // If converting the original to the one line break it is written with changes it, the
            // original mixed its line breaks.
            const std::string uniform =
                kestrune::ConvertLineBreaks(original, kestrune::WrittenLineBreak(buffers[b]));
            cause = uniform != original
                        ? "The file mixes its line breaks; the installer writes it back with one "
                          "kind, so taking the mod out does not give its bytes back."
                        : "After taking the mod out the file differs from the original from "
                          "line " +
                              std::to_string(modcommon::LineNumberAt(
                                  original, modcommon::FindCommonEnds(original, written).head)) +
                              " on.";
        }
        // The culprit keeps Differs with its cause; the file's other Differs rows become Restored.
        for (int s : onFile[b]) {
            CheckRow& row = rowOf(static_cast<size_t>(s));
            if (s == culprit) {
                row.cause = cause;
            } else if (row.uninstall == UninstallResult::Differs) {
                row.uninstall = UninstallResult::Restored;
            }
        }
    }
    // A step that fails is explained by its failure; the warning would only say it again.
    for (CheckRow& row : report.rows) {
        if (row.HasProblem()) {
            std::erase(row.warnings, std::string(kEndsInEmptyLineWarning));
        }
    }
    return report;
}

std::string InstallText(const CheckRow& row) {
    if (row.notRead) {
        return "not read by the installer";
    }
    if (row.Installed()) {
        return "ok";
    }
    if (row.unreadable) {
        return row.message;
    }
    // A failed step with a readable file shows its error number and message.
    return "error " + std::to_string(modcommon::MessageNumber(row.code)) + ": " + row.message;
}

std::string UninstallText(const CheckRow& row) {
    switch (row.uninstall) {
        case UninstallResult::Restored:
            return "gives the original back";
        case UninstallResult::Failed:
            // Only the code is shown here; the full error text goes into the cause.
            return "fails, code " + std::to_string(modcommon::MessageNumber(row.uninstallCode));
        case UninstallResult::Differs:
            return row.uninstallLine != 0 ? "lands at line " + std::to_string(row.uninstallLine)
                                          : std::string("the file differs from the original");
        case UninstallResult::NotRun:
            break;
    }
    return "-";
}

std::string CauseText(const CheckRow& row) {
    std::vector<std::string> parts;
    if (!row.reading.empty()) {
        parts.push_back(row.reading);
    }
    if (!row.notRead && !row.Installed()) {
        // A period is added unless the message is empty or already ends in one.
        parts.push_back(InstallText(row) +
                        (row.message.empty() || row.message.back() == '.' ? "" : "."));
        if (!row.hint.empty()) {
            parts.push_back(row.hint);
        }
    }
    if (!row.cause.empty()) {
        parts.push_back(row.cause);
    } else if (row.uninstall == UninstallResult::Differs) {
        parts.push_back("Taking the mod out leaves the file different from the original.");
    }
    std::string text;
    for (const std::string& part : parts) {
        // The parts are joined by single spaces; with no parts the result is empty.
        text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

}  // namespace oxelcheck
