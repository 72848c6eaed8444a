#include "printing/cairo_calls.h"

#include <dlfcn.h>

namespace printing {

const CairoCalls* Cairo() {
  static const CairoCalls* calls = []() -> const CairoCalls* {
    // The library's ABI name, as the package that provides it installs it; kept loaded for the
    // rest of the run.
    void* library = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CairoCalls loaded;
    bool complete = true;
#define SONAFILE_CAIRO_LOOKUP(name)                                         \
  loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && loaded.name;
    SONAFILE_CAIRO_CALLS(SONAFILE_CAIRO_LOOKUP)
#undef SONAFILE_CAIRO_LOOKUP
    return complete ? &loaded : nullptr;
  }();
  return calls;
}

}  // namespace printing
