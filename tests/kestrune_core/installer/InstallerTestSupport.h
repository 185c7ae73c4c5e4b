// Shared helpers of the installer tests: the cores' scripted message box and CR LF texts.
#pragma once

#include <string>
#include <vector>

#include "ScriptedBoxFn.h"
#include "TestSupport.h"

namespace installertest {

using testsupport::CrLf;

}  // namespace installertest
