// For the tests of the program: each starts as a new process of the program would.
#pragma once
#include "platform_runtime.h"
#include "shell/program_state.h"

namespace testing_support {

// The platform as before the program started, and every process-wide variable of the program at
// the value it starts with. Every fixture of the program's tests begins with this, so that no test
// sees what another left behind, in whatever order they run.
inline void StartLikeANewProcess() {
  platform::ResetPlatform();
  ResetProgramState();
}

}  // namespace testing_support
