// The core's message boxes on a terminal: the text goes to standard error, and a question is
// answered No, since nobody is there to press a button: a question asked on its own
// (converting an old log) then changes nothing.
#pragma once

#include <ostream>

#include "mod_common/MessageBox.h"

namespace kestrune::cli {

class TerminalBoxes {
  public:
    explicit TerminalBoxes(std::ostream& err) : m_err(err) {}
    TerminalBoxes(const TerminalBoxes&) = delete;
    TerminalBoxes& operator=(const TerminalBoxes&) = delete;

    // The function handed to the core. OK boxes are answered Ok, which also stops a parse at
    // its first fault; questions are printed with their answer, No. Must not outlive this
    // object.
    modcommon::MessageBoxFn Fn();

  private:
    modcommon::BoxAnswer Show(const modcommon::BoxRequest& request);

    std::ostream& m_err;
};

}  // namespace kestrune::cli
