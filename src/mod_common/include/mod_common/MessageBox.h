// How the logic asks the user something. The windows show a real box through the platform
// layer; tests and the command line answer from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace modcommon {

enum class BoxKind { Error, Warning, Information, Plain };
enum class BoxButtons { Ok, YesNo, YesNoCancel };
// Closed is a box dismissed without pressing a button (Esc, the close box).
enum class BoxAnswer { Ok, Yes, No, Cancel, Closed };

struct BoxRequest {
    BoxKind kind = BoxKind::Error;
    BoxButtons buttons = BoxButtons::Ok;
    std::string caption;  // e.g. "Error", "Warning", "Confirmation"; empty: the program's title
    std::string text;     // byte-exact, CR LF line breaks
    // The button Return presses; empty leaves it to the toolkit (the first of Yes, OK). A
    // question whose Yes can't be taken back makes it No, so that a reflex Return is harmless.
    std::optional<BoxAnswer> defaultButton = std::nullopt;
};

using MessageBoxFn = std::function<BoxAnswer(const BoxRequest&)>;

// Shows nothing and answers Ok: a parse read this way stops at its first fault, which its report
// keeps, for a caller that only wants to know what a file holds.
inline BoxAnswer AnswerOkQuietly(const BoxRequest&) {
    return BoxAnswer::Ok;
}

}  // namespace modcommon
