// The texts the main window shows for the current mod.
#include "kestrune_core/ModInfoView.h"

#include <algorithm>

#include "mod_common/AsciiText.h"

namespace kestrune {
namespace {

// For example, 0 gives "There are no files to edit", 1 the singular form, and 3 "There are 3 files
// to edit".
std::string FilesHeader(size_t count) {
    if (count == 0) {
        return "There are no files to edit";
    }
    if (count == 1) {
        return "There is 1 file to edit";
    }
    return "There are " + std::to_string(count) + " files to edit";
}

}  // namespace

// Files are listed once each in first-seen order, compared ignoring case with the first spelling
// kept. For example, steps editing "a.pl", "A.PL" and "b.pl" give the header for 2 files, then the
// separator, then a.pl and b.pl.
ModInfoView MakeModInfoView(const TMod& mod) {
    // The step count is the number of steps, not of distinct files.
    ModInfoView view{mod.Id,     mod.Version,  mod.ModInfo,
                     mod.Author, mod.Homepage, std::to_string(mod.Steps.size()),
                     {}};
    std::vector<std::string> files;
    for (const TStep& step : mod.Steps) {
        bool known = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
            return modcommon::EqualIgnoringCase(file, step.FileToEdit);
        });
        if (!known) {
            files.push_back(step.FileToEdit);
        }
    }
    view.filesToEdit.push_back(FilesHeader(files.size()));
    view.filesToEdit.emplace_back(kFilesToEditSeparator);
    view.filesToEdit.insert(view.filesToEdit.end(), files.begin(), files.end());
    return view;
}

}  // namespace kestrune
