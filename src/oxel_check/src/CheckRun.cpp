// Running a document's steps in memory, forwards and back.
#include "oxel_check/CheckRun.h"

#include "mod_common/StepCode.h"
#include "mod_engine/ApplyStep.h"
#include "mod_engine/DataFiles.h"
#include "mod_engine/ErrorMessages.h"
#include "mod_engine/ModFileNames.h"
#include "oxel_check/StepAdvice.h"
#include "oxel_core/Paths.h"

namespace oxelcheck {

std::vector<CheckRow> CheckDocument(const oxel::Document& doc, const std::string& forumScriptPath) {
    const std::string forumFolder = oxel::ExtractFilePath(forumScriptPath);
    kestrune::TMod mod;
    std::vector<CheckRow> rows;
    for (const oxel::ActionNode* node : doc.Tree().PreOrder()) {
        if (node->Level() != 1) {
            continue;
        }
        const oxel::TItem& item = node->Item();
        kestrune::TStep step;
        step.FileToEdit =
            kestrune::AdaptFileName(node->Parent()->Item().FileToEdit, forumScriptPath);
        step.SearchText = item.SearchText;
        step.ActionText = item.ActionText;
        step.Kind = oxel::StepKindOf(item.Kind);
        CheckRow row;
        row.node = node;
        row.step = static_cast<int>(rows.size()) + 1;
        row.fileToEdit = step.FileToEdit;
        rows.push_back(std::move(row));
        mod.Steps.push_back(std::move(step));
    }

    kestrune::DataFileList buffers;
    if (auto failure = kestrune::LoadDataFiles(buffers, mod, forumFolder, true)) {
        for (CheckRow& row : rows) {
            row.unreadable = true;
            row.message = "Can't read " + failure->path + ": " + failure->reason;
        }
        return rows;
    }
    const kestrune::DataFileList originals = buffers;

    for (size_t i = 0; i < rows.size(); ++i) {
        const kestrune::TStep& step = mod.Steps[i];
        CheckRow& row = rows[i];
        const int index = kestrune::FindDataFile(step.FileToEdit, buffers);
        if (index >= 0) {
            row.warnings =
                FragileStepWarnings(buffers[static_cast<size_t>(index)].Content, step.SearchText);
        }
        row.code = kestrune::ApplyStep(mod, row.step, true, forumFolder, buffers);
        if (row.code != modcommon::StepCode::Applied) {
            row.message = kestrune::FormatErrorMessage(modcommon::MessageNumber(row.code),
                                                       {forumFolder + step.FileToEdit});
        }
        // A failed step leaves its buffer as it was: the hint reads the text the step met.
        if (modcommon::IsSearchFailure(row.code)) {
            row.hint =
                FailureHint(buffers[static_cast<size_t>(index)].Content, step.SearchText, row.code);
        }
    }

    // Only what was installed is taken back, in the order the installer uninstalls: step 1 first.
    for (CheckRow& row : rows) {
        if (row.Installed()) {
            row.uninstallCode = kestrune::ApplyStep(mod, row.step, false, forumFolder, buffers);
        }
    }
    std::vector<bool> restored(buffers.size());
    for (size_t b = 0; b < buffers.size(); ++b) {
        restored[b] = buffers[b].Content == originals[b].Content;
    }
    for (CheckRow& row : rows) {
        if (!row.Installed()) {
            continue;
        }
        const int index = kestrune::FindDataFile(row.fileToEdit, buffers);
        if (row.uninstallCode != modcommon::StepCode::Applied) {
            row.uninstall = UninstallResult::Failed;
        } else {
            row.uninstall = restored[static_cast<size_t>(index)] ? UninstallResult::Restored
                                                                 : UninstallResult::Differs;
        }
    }
    return rows;
}

std::string InstallText(const CheckRow& row) {
    if (row.Installed()) {
        return "ok";
    }
    if (row.unreadable) {
        return row.message;
    }
    return "error " + std::to_string(modcommon::MessageNumber(row.code)) + ": " + row.message;
}

std::string UninstallText(const CheckRow& row) {
    switch (row.uninstall) {
        case UninstallResult::Restored:
            return "gives the original back";
        case UninstallResult::Failed:
            return "fails, code " + std::to_string(modcommon::MessageNumber(row.uninstallCode));
        case UninstallResult::Differs:
            return "the file differs from the original";
        case UninstallResult::NotRun:
            break;
    }
    return "-";
}

}  // namespace oxelcheck
