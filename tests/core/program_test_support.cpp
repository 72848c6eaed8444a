/*
 * Catches message boxes for tests: constructing a BoxRecorder points MessageHook at a static
 * function that reaches the recorder through one file-wide pointer, so only one recorder may live
 * at a time.
 */
#include "program_test_support.h"

#include "kernel/kernel_internal.h"

namespace program_testing {

static BoxRecorder* current_recorder;

BoxRecorder::BoxRecorder(int answer) : answer_(answer) {
  current_recorder = this;
  MessageHook = &BoxRecorder::Hook;
}

BoxRecorder::~BoxRecorder() {
  MessageHook = nullptr;
  current_recorder = nullptr;
}

int BoxRecorder::Hook(HWND, LPCSTR text, LPCSTR kind) {
  current_recorder->boxes_.push_back({kind ? kind : "", text ? text : ""});
  return current_recorder->answer_;
}

std::string DosPath(const std::string& host_path) { return kernel::HostPathToDos(host_path); }

}  // namespace program_testing
