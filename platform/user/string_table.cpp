// The string table: a program's texts by number.
#include "kernel/kernel_internal.h"
#include "win16.h"

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const res::Module* module = kernel::ModuleResources(instance);
  if (!module || !module->strings) return 0;
  for (size_t i = 0; i < module->string_count; ++i) {
    const res::String& s = module->strings[i];
    if (s.id != id || !s.text) continue;
    // Cut to the buffer, as a caller's fixed buffer always bounded the text.
    int n = 0;
    while (n < size - 1 && s.text[n]) {
      buffer[n] = s.text[n];
      ++n;
    }
    buffer[n] = 0;
    return n;
  }
  return 0;
}
