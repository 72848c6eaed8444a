// The drivers' entries as printer setup calls them: ExtDeviceMode of the PDF driver with its
// modes and dialog, DeviceMode of the PostScript driver with the port's environment.
#include "print_fixture.h"

#include <cstring>

namespace print_test {
namespace {

using DriverEntriesTest = PrintTest;

constexpr int kA4 = 101, kLetter = 102, kLandscape = 112, kCopies = 121;

struct Entries {
  HINSTANCE module;
  EXTDEVICEMODEPROC ext;
  DEVICEMODEPROC plain;
};
Entries Load(const char* name) {
  HINSTANCE m = LoadLibrary(name);
  return {m, reinterpret_cast<EXTDEVICEMODEPROC>(GetProcAddress(m, MAKEINTRESOURCE(ORD_EXTDEVICEMODE))),
          reinterpret_cast<DEVICEMODEPROC>(GetProcAddress(m, MAKEINTRESOURCE(ORD_DEVICEMODE)))};
}

char kDevice[] = "PDF Printer";
char kPsDevice[] = "PostScript Printer";
char kFile[] = "FILE:";

TEST_F(DriverEntriesTest, ExtDeviceModeGivesItsSizeItsDefaultsAndTakesCommonSettingsIn) {
  WriteWinIni(std::string(kPlainWinIni) + "\n[PDF Printer,FILE:]\nPaper=Legal\n");
  Start([] {
    Entries e = Load("PDFDRV");
    seen.results.push_back(e.ext(0, e.module, nullptr, kDevice, kFile, nullptr, nullptr, 0));
    DEVMODE out{};
    seen.results.push_back(e.ext(0, e.module, &out, kDevice, kFile, nullptr, nullptr, DM_OUT_BUFFER));
    seen.results.push_back(out.dmPaperSize);  // the profile's default
    seen.results.push_back(std::strcmp(out.dmDeviceName, kDevice) == 0);
    // Another driver's DEVMODE with its version and extra bytes cleared: the common fields count,
    // a value the driver does not know is passed over.
    DEVMODE in = out;
    in.dmDriverVersion = 0;
    in.dmDriverExtra = 0;
    in.dmOrientation = DMORIENT_LANDSCAPE;
    in.dmCopies = 3;
    in.dmPaperSize = 77;
    DEVMODE merged{};
    seen.results.push_back(e.ext(0, e.module, &merged, kDevice, kFile, &in, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER));
    seen.results.push_back(merged.dmOrientation);
    seen.results.push_back(merged.dmCopies);
    seen.results.push_back(merged.dmPaperSize);
    // Something that is not a DEVMODE at all is refused.
    DEVMODE junk{};
    seen.results.push_back(e.ext(0, e.module, &merged, kDevice, kFile, &junk, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER));
    // DM_UPDATE makes the settings the device's defaults and tells every window.
    seen.results.push_back(e.ext(0, e.module, nullptr, kDevice, kFile, &in, nullptr, DM_IN_BUFFER | DM_UPDATE));
    char orientation[16];
    GetProfileString("PDF Printer,FILE:", "Orientation", "", orientation, sizeof orientation);
    seen.results.push_back(std::strcmp(orientation, "Landscape") == 0);
    FreeLibrary(e.module);
  });
  ASSERT_TRUE(seen.done);
  EXPECT_EQ(seen.results, (std::vector<int>{static_cast<int>(sizeof(DEVMODE)), IDOK, DMPAPER_LEGAL, 1, IDOK,
                                            DMORIENT_LANDSCAPE, 3, DMPAPER_LEGAL, -1, IDOK, 1}));
  EXPECT_EQ(seen.devmode_changes, (std::vector<std::string>{kDevice}));
}

TEST_F(DriverEntriesTest, ExtDeviceModeDialogChangesTheSettingsOnOkOnly) {
  Start([] {
    Entries e = Load("PDFDRV");
    for (int round = 0; round < 2; ++round) {
      DEVMODE out{};
      out.dmPaperSize = -1;
      seen.results.push_back(
          e.ext(seen.main, e.module, &out, kDevice, kFile, nullptr, nullptr, DM_OUT_BUFFER | DM_IN_PROMPT));
      seen.results.push_back(out.dmPaperSize);
      seen.results.push_back(out.dmOrientation);
      seen.results.push_back(out.dmCopies);
    }
    FreeLibrary(e.module);
  });
  ASSERT_TRUE(session.ExpectWindow("PDF Printer on FILE:"));
  ASSERT_TRUE(session.ClickControl(kLetter));
  ASSERT_TRUE(session.ClickControl(kLandscape));
  // Copies outside 1 to 99 are refused with a message, and the dialog stays.
  ASSERT_TRUE(session.ClickControl(kCopies));
  ASSERT_TRUE(session.Type("\b\b0\n"));
  ASSERT_TRUE(session.ExpectWindow("Printer setup"));
  ASSERT_TRUE(session.Key("enter"));
  ASSERT_TRUE(session.ExpectWindow("PDF Printer on FILE:"));
  ASSERT_TRUE(session.Type("\b\b2\n"));
  // The second round: cancelled, the buffer is not written.
  ASSERT_TRUE(session.ExpectWindow("PDF Printer on FILE:"));
  EXPECT_TRUE(session.FindControl(kA4)) << "the dialog starts from the driver's defaults again";
  ASSERT_TRUE(session.ClickControl(kLetter));
  ASSERT_TRUE(session.Key("escape"));
  ASSERT_TRUE(seen.done) << session.Dump();
  EXPECT_EQ(seen.results, (std::vector<int>{IDOK, DMPAPER_LETTER, DMORIENT_LANDSCAPE, 2, IDCANCEL, -1, 0, 0}));
}

TEST_F(DriverEntriesTest, DeviceModeKeepsItsSettingsInThePortsEnvironmentAndTellsEveryWindow) {
  Start([] {
    Entries e = Load("PSDRV");
    seen.results.push_back(e.ext == nullptr);
    seen.results.push_back(GetEnvironment(kFile, nullptr, 0));
    seen.results.push_back(e.plain(seen.main, e.module, kPsDevice, kFile));
    DEVMODE env{};
    seen.results.push_back(GetEnvironment(kFile, &env, sizeof env));
    seen.results.push_back(std::strcmp(env.dmDeviceName, kPsDevice) == 0);
    seen.results.push_back(env.dmPaperSize);
    char paper[16];
    GetProfileString("PostScript Printer,FILE:", "Paper", "", paper, sizeof paper);
    seen.results.push_back(std::strcmp(paper, "Letter") == 0);
    // A context made without settings takes the port's environment: Letter is 2400 dots wide.
    HDC ic = CreateIC("PSDRV", kPsDevice, kFile, nullptr);
    seen.results.push_back(GetDeviceCaps(ic, HORZRES));
    DeleteDC(ic);
    FreeLibrary(e.module);
  });
  ASSERT_TRUE(session.ExpectWindow("PostScript Printer on FILE:"));
  ASSERT_TRUE(session.ClickControl(kLetter));
  ASSERT_TRUE(session.Key("enter"));
  ASSERT_TRUE(seen.done) << session.Dump();
  EXPECT_EQ(seen.results,
            (std::vector<int>{1, 0, IDOK, static_cast<int>(sizeof(DEVMODE)), 1, DMPAPER_LETTER, 1, 2400}));
  EXPECT_EQ(seen.devmode_changes, (std::vector<std::string>{kPsDevice}));
  EXPECT_EQ(seen.win_ini_changes, (std::vector<std::string>{"PostScript Printer,FILE:"}));
}

}  // namespace
}  // namespace print_test
