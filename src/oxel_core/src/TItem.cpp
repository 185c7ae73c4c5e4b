// The per-kind table of the action tree.
#include "oxel_core/TItem.h"

#include <array>

#include "mod_common/ModTags.h"

namespace oxel {
namespace {

// Each row sits at the index of its kind number, which is also its second field, so KindTable can
// index by kind.
constexpr std::array<KindInfo, kKindCount> kKinds = {{
    {"<edit file>", 0, "", modcommon::kTagEditFile, modcommon::kTagEditFile + 1},
    {"search and replace", 1, "Replace by", modcommon::kTagReplace, modcommon::kTagReplace + 1},
    {"search and addbefore", 2, "Add before that", modcommon::kTagAddBefore,
     modcommon::kTagAddBefore + 1},
    {"search and addafter", 3, "Add after that", modcommon::kTagAddAfter,
     modcommon::kTagAddAfter + 1},
}};

}  // namespace

// With no selection, both flags keep the state's default.
InputFieldState InputFieldsFor(const TItem* selected) {
    InputFieldState state;
    if (selected != nullptr) {
        state.fileToEdit = selected->Kind == kKindEditFile;
        state.searchAndAction = IsActionKind(selected->Kind);
    }
    return state;
}

bool IsValidKind(int32_t kind) {
    return kind >= 0 && kind < kKindCount;
}

// Every kind after edit-file and below the count is an action kind.
bool IsActionKind(int32_t kind) {
    return kind > kKindEditFile && kind < kKindCount;
}

// The index is not checked: `kind` must be one that IsValidKind accepts.
const KindInfo& KindTable(int32_t kind) {
    return kKinds[static_cast<size_t>(kind)];
}

// Unlike EditedFileCaption, this one puts a space between the caption and the file.
std::string ReaderFileCaption(std::string_view fileToEdit) {
    std::string caption(KindTable(kKindEditFile).caption);
    caption += ' ';
    caption += fileToEdit;
    return caption;
}

std::string EditedFileCaption(std::string_view fileToEdit) {
    std::string caption(KindTable(kKindEditFile).caption);
    caption += fileToEdit;
    return caption;
}

}  // namespace oxel
