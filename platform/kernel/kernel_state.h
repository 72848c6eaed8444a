// The pieces of kernel::Reset, one per part of the kernel.
#pragma once

namespace kernel {

void ResetMemory();
void CloseAllFiles();
void ForgetModules();
void ResetCurrentDirectory();

}  // namespace kernel
