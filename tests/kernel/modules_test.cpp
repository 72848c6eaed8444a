/*
 * Checks the registry that maps module names to instance handles, the tick clock and the built-in
 * libraries. Names are looked up without regard to case, path or extension, and the handle found
 * leads on to the module's resources or a library's procedures. A library is registered with
 * RegisterBuiltinLibrary before LoadLibrary is asked for it, and it stays loaded until it has been
 * freed as often as it was loaded.
 */
#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <unistd.h>

#include <climits>

namespace {

using ModulesTest = KernelTest;

TEST_F(ModulesTest, RegistryFindsModulesByNameAndKeepsTheirResources) {
  static const res::Module program{}, driver{};
  HINSTANCE app = kernel::RegisterModule("SONAFILE", &program);
  HINSTANCE drv = kernel::RegisterModule("PDFDRV", &driver);
  ASSERT_NE(app, 0);
  ASSERT_NE(drv, app);
  EXPECT_EQ(kernel::ModuleResources(app), &program);
  EXPECT_EQ(kernel::ModuleResources(drv), &driver);
  EXPECT_EQ(GetModuleHandle("sonafile"), app);
  EXPECT_EQ(GetModuleHandle("C:\\WINDOWS\\PDFDRV.DRV"), drv);
  EXPECT_EQ(GetModuleHandle(nullptr), app);
  EXPECT_EQ(GetModuleHandle("OTHER"), 0);

  kernel::Reset();
  EXPECT_EQ(GetModuleHandle("SONAFILE"), 0);
  EXPECT_EQ(kernel::ModuleResources(app), nullptr);
}

TEST_F(ModulesTest, NamesThatDifferOnlyInTheCaseOfAccentedLettersNameOneModule) {
  static const res::Module module{};
  HINSTANCE h = kernel::RegisterModule("CAF\xC9\x8A", &module);  // "CAFÉŠ", folded as Windows-1252 folds it
  ASSERT_NE(h, 0);
  // In Windows-1252 É and é lie 0x20 apart (C9, E9) but Š and š only 0x10 (8A, 9A), so flipping
  // one bit as for ASCII letters would miss the second pair.
  EXPECT_EQ(GetModuleHandle("caf\xE9\x9A"), h);
  EXPECT_EQ(GetModuleHandle("C:\\APPS\\Caf\xC9\x9A.EXE"), h);
  EXPECT_EQ(GetModuleHandle("CAFE\x8A"), 0);  // an accent is no case
  EXPECT_EQ(GetModuleHandle("CAF\xC9"), 0);
}

TEST_F(ModulesTest, ModuleFileNameIsTheRunningProgramInDosForm) {
  HINSTANCE app = kernel::RegisterModule("KERNEL_TESTS", nullptr);
  char exe[PATH_MAX];
  // readlink writes no terminating zero, so one byte is held back for the zero stored below.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  const std::string expected = kernel::HostPathToDos(exe);
  char buf[OFS_MAXPATHNAME * 4];
  EXPECT_EQ(GetModuleFileName(app, buf, sizeof buf), static_cast<int>(expected.size()));
  EXPECT_EQ(buf, expected);
  char small[5];
  // Five bytes hold four characters and the zero; the result counts the characters copied, not the
  // full length.
  EXPECT_EQ(GetModuleFileName(app, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), expected.substr(0, 4));
  EXPECT_EQ(GetModuleFileName(0x7FF0, buf, sizeof buf), 0) << "an unknown instance";
}

TEST_F(ModulesTest, TicksComeFromAReplaceableSource) {
  DWORD now = 1000;
  // The source reads now through a reference, so assigning to now moves the clock. A null source
  // brings the default clock back.
  kernel::SetTickSource([&] { return now; });
  EXPECT_EQ(GetTickCount(), 1000u);
  now = 1500;
  EXPECT_EQ(GetCurrentTime(), 1500u);
  kernel::SetTickSource(nullptr);
  DWORD a = GetTickCount();
  EXPECT_GE(GetTickCount(), a) << "the default clock does not run backwards";

  FARPROC proc = reinterpret_cast<FARPROC>(&GetTickCount);
  EXPECT_EQ(MakeProcInstance(proc, 0), proc);
  FreeProcInstance(proc);
}

}  // namespace

namespace {
int FakeEntry() { return 42; }
const kernel::LibraryEntry kFakeEntries[] = {{90, "ExtDeviceMode", reinterpret_cast<FARPROC>(&FakeEntry)}};
const kernel::BuiltinLibrary kFake{"FAKEDRV", kFakeEntries, 1, nullptr};
}  // namespace

TEST_F(ModulesTest, LibrariesAreOnlyTheBuiltInOnesCountedAndNeverBelow32) {
  kernel::RegisterBuiltinLibrary(&kFake);
  EXPECT_EQ(LoadLibrary("NOSUCH.DRV"), 2);
  EXPECT_EQ(LoadLibrary(""), 2);
  EXPECT_EQ(LoadLibrary(nullptr), 2);
  // Even as the first module of all, a library's handle is not one of the old error codes.
  HINSTANCE a = LoadLibrary("C:\\WINDOWS\\SYSTEM\\fakedrv.drv");
  ASSERT_GE(a, 32);
  EXPECT_EQ(LoadLibrary("FAKEDRV"), a);
  EXPECT_EQ(kernel::LoadedLibrary(a), &kFake);
  EXPECT_EQ(GetProcAddress(a, MAKEINTRESOURCE(90)), reinterpret_cast<FARPROC>(&FakeEntry));
  EXPECT_EQ(GetProcAddress(a, "extdevicemode"), reinterpret_cast<FARPROC>(&FakeEntry));
  EXPECT_EQ(GetProcAddress(a, MAKEINTRESOURCE(13)), nullptr);
  // The two loads gave one handle with a count of 2. The second free takes it to 0, and from then
  // on the handle finds neither library nor procedure.
  FreeLibrary(a);
  EXPECT_EQ(kernel::LoadedLibrary(a), &kFake) << "loaded twice, freed once";
  FreeLibrary(a);
  EXPECT_EQ(kernel::LoadedLibrary(a), nullptr);
  EXPECT_EQ(GetProcAddress(a, MAKEINTRESOURCE(90)), nullptr);
}
