// Fuzzing the driver's script parser: any text as a script. Every line parses or is reported; a
// text quoted the way dump writes it parses back to itself.
#include "driver/script.h"
#include "driver/session.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  driver::Script script = driver::ParseScript(text);
  for (const driver::Command& c : script.commands)
    if (c.line < 1) std::abort();

  std::string out, error;
  if (driver::ParseText(text, true, &out, &error)) {
    std::string again;
    if (!driver::ParseText(driver::Quote(out), true, &again, &error) || again != out) std::abort();
  }
  return 0;
}
