// Modules and instances, the tick count, and the kernel's reset between tests.
#include "kernel/ansi_chars.h"
#include "kernel/handle_table.h"
#include "kernel/kernel_internal.h"
#include "kernel/kernel_state.h"
#include "win16_kernel.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace kernel {
namespace {

// Keeps one process-wide table of modules, from which lookups by handle or by name, built-in
// library loading and the tick count are served. A module enters the table either through
// RegisterModule, with resources and no library, or through LoadLibrary, with a library and a load
// count. LoadLibrary only finds what RegisterBuiltinLibrary listed beforehand, and GetProcAddress
// reads its entries through the handle. Names pass through ModuleNameOf before they are compared,
// so paths and extensions don't matter.
struct Module {
  std::string name;
  // Borrowed, like the library pointer: dropping the module frees neither.
  const res::Module* resources;
  const BuiltinLibrary* library = nullptr;  // a module LoadLibrary made
  int loads = 0;
  unsigned long long order = 0;  // when it was made: the program's own module is the first
};

struct Modules {
  HandleTable<Module> table{HandleKind::Module};
  unsigned long long made = 0;
  std::function<DWORD()> ticks;
  std::vector<const BuiltinLibrary*> builtins;  // kept across Reset
};

// Built at the first call, so a registration made during static initialization already finds it.
Modules& modules() {
  static Modules m;
  return m;
}

// "C:\APPS\SONAFILE.EXE" and "sonafile" name the same module.
std::string ModuleNameOf(const char* name) {
  std::string s(name);
  // The folders go first, or a dot in one would pass for the extension: "C:\DATA.OLD\ROCK" gives
  // "ROCK".
  size_t slash = s.find_last_of("\\/:");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  size_t dot = s.rfind('.');
  if (dot != std::string::npos) s = s.substr(0, dot);
  return s;
}

// Counts from the first call, which returns about 0, and wraps when the milliseconds outgrow a
// DWORD.
DWORD MonotonicTicks() {
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return static_cast<DWORD>(ms);
}

}  // namespace

HINSTANCE RegisterModule(const char* name, const res::Module* resources) {
  Modules& m = modules();
  return m.table.add(
      std::make_unique<Module>(Module{name ? ModuleNameOf(name) : std::string(), resources, nullptr, 0, ++m.made}));
}

const res::Module* ModuleResources(HINSTANCE instance) {
  Modules& m = modules();
  Module* module = m.table.get(instance);
  return module ? module->resources : nullptr;
}

void RegisterBuiltinLibrary(const BuiltinLibrary* library) {
  if (!library || !library->name) return;
  Modules& m = modules();
  // Bound by reference, so that the assignment below changes the list's own entry.
  for (const BuiltinLibrary*& known : m.builtins)
    if (SameName(known->name, library->name)) {
      known = library;
      return;
    }
  m.builtins.push_back(library);
}

namespace {
const BuiltinLibrary* FindBuiltin(Modules& m, const std::string& base) {
  for (const BuiltinLibrary* known : m.builtins)
    if (SameName(known->name, base)) return known;
  return nullptr;
}
}  // namespace

const BuiltinLibrary* FindBuiltinLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  Modules& m = modules();
  return FindBuiltin(m, ModuleNameOf(name));
}

const BuiltinLibrary* LoadedLibrary(HINSTANCE module) {
  Modules& m = modules();
  Module* found = m.table.get(module);
  return found ? found->library : nullptr;
}

void SetTickSource(std::function<DWORD()> source) {
  Modules& m = modules();
  m.ticks = std::move(source);
}

// Only the table is emptied. The built-in libraries and the tick source stay, and `made` counts
// on, so later modules still get higher order numbers.
void ForgetModules() {
  Modules& m = modules();
  m.table.clear();
}

void Reset() {
  ResetMemory();
  CloseAllFiles();
  ForgetModules();
  ResetCurrentDirectory();
}

}  // namespace kernel

HINSTANCE GetModuleHandle(LPCSTR name) {
  auto& m = kernel::modules();
  HINSTANCE found = 0;
  unsigned long long first = 0;
  std::string wanted = name ? kernel::ModuleNameOf(name) : std::string();
  // Without a name, the first module registered: the program itself.
  m.table.for_each([&](uint16_t handle, const kernel::Module& module) {
    // The visit goes by slot, and a reused slot can hold a newer module than those after it, so
    // the lowest order decides, also between modules of the same name.
    if ((!found || module.order < first) && (!name || kernel::SameName(module.name, wanted))) {
      found = handle;
      first = module.order;
    }
  });
  return found;
}

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (instance && !kernel::modules().table.get(instance)) return 0;
  char exe[PATH_MAX];
  // readlink writes no terminating zero; the byte held back leaves room for it.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 0;
  exe[n] = 0;
  std::string dos = kernel::HostPathToDos(exe);
  size_t copied = std::min(dos.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, dos.data(), copied);
  buffer[copied] = 0;
  return static_cast<int>(copied);
}

HINSTANCE LoadLibrary(LPCSTR name) {
  constexpr HINSTANCE kFileNotFound = 2;
  if (!name || !*name) return kFileNotFound;
  auto& m = kernel::modules();
  std::string base = kernel::ModuleNameOf(name);
  const kernel::BuiltinLibrary* library = kernel::FindBuiltin(m, base);
  if (!library) return kFileNotFound;
  HINSTANCE found = 0;
  m.table.for_each([&](uint16_t handle, const kernel::Module& module) {
    // Matched by library, not by name: a module from RegisterModule has none and is never taken
    // for a loaded one.
    if (!found && module.library == library) found = handle;
  });
  if (found) {
    m.table.get(found)->loads++;
    return found;
  }
  // Module handles lie far above 32, below which the old call's error codes are.
  HINSTANCE h =
      m.table.add(std::make_unique<kernel::Module>(kernel::Module{library->name, nullptr, library, 1, ++m.made}));
  // A full table gives 0, turned here into an error code; the first slot's handle is at least
  // 57352 (7 << 13 | 1 << 3).
  return h ? h : 8;  // out of memory, as the old call said it
}

void FreeLibrary(HINSTANCE module) {
  auto& m = kernel::modules();
  kernel::Module* found = m.table.get(module);
  // Modules from RegisterModule are not counted and stay. Two loads of a library need two frees
  // before its handle goes stale.
  if (!found || !found->library) return;
  if (--found->loads <= 0) m.table.remove(module);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
  if (!name) return nullptr;
  const kernel::BuiltinLibrary* library = kernel::LoadedLibrary(module);
  if (!library) return nullptr;
  // An ordinal travels in the pointer's value, so it must be told apart before anything reads the
  // name as text.
  bool by_ordinal = IS_INTRESOURCE(name);
  WORD ordinal = by_ordinal ? static_cast<WORD>(reinterpret_cast<uintptr_t>(name)) : 0;
  for (size_t i = 0; i < library->entry_count; ++i) {
    const kernel::LibraryEntry& e = library->entries[i];
    if (by_ordinal ? e.ordinal == ordinal : (e.name && kernel::SameName(e.name, name))) return e.proc;
  }
  return nullptr;
}

// The procedure serves as its own instance, which leaves FreeProcInstance nothing to release.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

DWORD GetTickCount() {
  const std::function<DWORD()>& source = kernel::modules().ticks;
  return source ? source() : kernel::MonotonicTicks();
}

DWORD GetCurrentTime() { return GetTickCount(); }
