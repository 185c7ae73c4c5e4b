// Which bytes a mod's texts are: UTF-8 or single-byte, as the forum files they patch. A search
// text only matches when its bytes are the forum's, so a mod takes its encoding from the forum.
//
//   doc.TakeForumEncoding(forumFileBytes);  // settles the mod's encoding when the bytes show one
//   std::optional<std::string> bytes = oxel::EncodeText(typedUtf8, doc.Encoding());
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mod_common/TextEncoding.h"

namespace oxel {

using modcommon::TextEncoding;

// What a file's bytes say about its encoding: nothing while the text (up to its first NUL,
// where a mod ends) is plain ASCII, which reads the same either way; else UTF-8 when valid,
// single-byte otherwise.
std::optional<TextEncoding> EncodingEvidence(std::string_view bytes);

// Text given as UTF-8, as bytes of `encoding`; nothing when a character can't be held.
std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding encoding);

// The first character of `utf8` that `encoding` can't hold, as UTF-8 (a byte that is not
// UTF-8 comes back alone); nothing when every character can be held.
std::optional<std::string> FirstCharacterNotHeld(std::string_view utf8, TextEncoding encoding);

// Text the user gave (a name typed, the settings' author; UTF-8 where it is valid) as bytes of
// `encoding`; kept as it is where that can't hold it.
std::string InModEncoding(std::string_view given, TextEncoding encoding);

// Bytes of `from` as bytes of `to`; nothing when a character can't be held in `to`.
std::optional<std::string> Reencode(std::string_view bytes, TextEncoding from, TextEncoding to);

// "UTF-8" or "Single-byte", as the status bar names them.
std::string_view EncodingName(TextEncoding encoding);

}  // namespace oxel
