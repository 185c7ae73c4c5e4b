// Message boxes printed to standard error.
#include "kestrune_cli/TerminalBoxes.h"

#include "kestrune_cli/TerminalText.h"

namespace kestrune::cli {

using modcommon::BoxAnswer;
using modcommon::BoxButtons;
using modcommon::BoxKind;

modcommon::MessageBoxFn TerminalBoxes::Fn() {
    // The lambda captures this, so this object must outlive every call of the returned function.
    return [this](const modcommon::BoxRequest& request) { return Show(request); };
}

BoxAnswer TerminalBoxes::Show(const modcommon::BoxRequest& request) {
    if (request.buttons == BoxButtons::Ok) {
        m_err << ToTerminal(request.text) << "\n";
        return BoxAnswer::Ok;
    }
    // Any box with other buttons than Ok is answered No without waiting for input, and the answer
    // is printed after its text.
    m_err << ToTerminal(request.text) << "\n(answered No)\n";
    return BoxAnswer::No;
}

}  // namespace kestrune::cli
