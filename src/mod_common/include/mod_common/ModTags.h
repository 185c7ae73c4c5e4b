// The twenty tags of the .mod format: opening and closing tag of ten blocks, side by side.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace modcommon {

// The index of a tag is part of the format's contract: an action's kind is the index of its
// opening tag (14 replace, 16 add before, 18 add after).
inline constexpr std::array<std::string_view, 20> ModTags = {
    "<id>",        "</id>",        "<version>",     "</version>",    "<mod info>",
    "</mod info>", "<author>",     "</author>",     "<homepage>",    "</homepage>",
    "<edit file>", "</edit file>", "<search for>",  "</search for>", "<replace>",
    "</replace>",  "<add before>", "</add before>", "<add after>",   "</add after>",
};

inline constexpr int kTagId = 0;
inline constexpr int kTagEditFile = 10;
inline constexpr int kTagSearchFor = 12;
inline constexpr int kTagReplace = 14;
inline constexpr int kTagAddBefore = 16;
inline constexpr int kTagAddAfter = 18;

// What an action does. The value is the index of its opening tag, the number the format and the
// installer's messages know the kind by.
enum class ActionKind : int32_t {
    Replace = kTagReplace,
    AddBefore = kTagAddBefore,
    AddAfter = kTagAddAfter,
};

// The kind an opening tag starts, when it starts an action.
constexpr bool IsActionTag(int tag) {
    return tag == kTagReplace || tag == kTagAddBefore || tag == kTagAddAfter;
}

}  // namespace modcommon
