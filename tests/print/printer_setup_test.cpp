// The Printer setup command end to end: the list WIN.INI gives, the choice, the drivers' own
// setup through the Setup button, the messages, and what becomes of the printer in use.
#include "../e2e/program_session.h"
#include "../e2e/screen_checks.h"
#include "platform_testing.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "print_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"

#include <fstream>

namespace {

// Drives the real program through its Printer setup command and reads the results from its windows
// and from the global PrinterSettings block. A test writes WIN.INI and starts the program with
// Start, opens the dialog with OpenSetup, then acts on the list by line number. The list helpers
// look in the active window, so they work only while the setup dialog is in front. The block
// helpers return copies, which stay valid when the program frees or replaces the block.
class PrinterSetupTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The handle is a global of the program and outlives a test in the same process, so a block
    // left by an earlier one must not be taken for this one's.
    PrinterSettings = 0;
  }
  void Start(const std::string& win_ini) {
    // Must be written before the session starts, because the program takes its default printer
    // from it at start-up.
    std::ofstream(temp_.windows_dir() + "/WIN.INI") << win_ini;
    ASSERT_TRUE(testing_support::WriteBytes(temp_.file("ROCK.SFD"),
                                            testing_support::ReadBytes(std::string(SONAFILE_FIXTURES) + "/rock.sfd")));
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("ROCK.SFD")})) << session_.Error();
  }
  void OpenSetup() {
    ASSERT_TRUE(session_.ChooseMenu("File", "Printer setup...")) << session_.Error();
    ASSERT_TRUE(session_.ExpectWindow("Printer setup"));
  }
  HWND List() { return GetDlgItem(session_.ActiveWindow(), IDC_PRINTER_LIST); }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    HWND list = List();
    // The text fetched is the full line, including the part behind the tab that the user does not
    // see.
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); i++) {
      char text[LIST_LINE_SIZE];
      SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  int Selected() { return static_cast<int>(SendMessage(List(), LB_GETCURSEL, 0, 0)); }
  POINT LineCentre(int line) {
    RECT item;
    // The list gives the rectangle in its own client coordinates, while the session clicks at
    // screen positions, hence the conversion. Scrolling changes the rectangle, so it is asked for
    // anew at each click.
    SendMessage(List(), LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(List(), &at);
    return at;
  }
  bool DoubleClickLine(int line) {
    POINT at = LineCentre(line);
    return session_.DoubleClick(at.x, at.y);
  }
  bool ClickLine(int line) {
    POINT at = LineCentre(line);
    return session_.Click(at.x, at.y);
  }
  // The packed blocks' words are compared as values (+x): a reference to one would be misaligned.
  PSSTRUCT Block() {
    // Starts zeroed, so with no block to lock the caller gets empty strings and zeros, not a
    // crash. Tests that need a block check the handle first.
    PSSTRUCT copy{};
    if (void* p = GlobalLock(PrinterSettings)) {
      std::memcpy(&copy, p, sizeof copy);
      GlobalUnlock(PrinterSettings);
    }
    return copy;
  }
  DEVMODE BlockDevMode() {
    DEVMODE dm{};
    if (auto* p = static_cast<PSSTRUCT*>(GlobalLock(PrinterSettings))) {
      // DeviceData holds a DEVMODE only after a driver has supplied one. Before that it holds just
      // the device name, which is also the first member of a DEVMODE, so reading it as a string
      // works in both cases.
      std::memcpy(&dm, p->DeviceData, sizeof dm);
      GlobalUnlock(PrinterSettings);
    }
    return dm;
  }
  // GetMenuState gives -1 for an item that does not exist. That has the gray bit set, so a missing
  // command reads as disabled.
  bool PrintEnabled() { return !(GetMenuState(MainMenu, IDM_PRINT, MF_BYCOMMAND) & MF_GRAYED); }
};

// The entries are out of order on purpose. One printer has four ports, of which None is the null
// port, and one entry has no port at all and must give no line. That leaves 1 + 3 + 1 = 5 lines.
const char kThreePorts[] =
    "[windows]\n"
    "device=PostScript Printer,PSDRV,LPT2:\n"
    "NullPort=None\n"
    "[devices]\n"
    "Zeta Plotter=PDFDRV,FILE:\n"
    "PostScript Printer=PSDRV,LPT1:,None,LPT2:,FILE:\n"
    "No Comma=PDFDRV\n"
    "PDF Printer=PDFDRV,FILE:\n";

TEST_F(PrinterSetupTest, TheListHasALineForEachPortSortedWithoutTheNullPortAndTheDefaultSelected) {
  Start(kThreePorts);
  OpenSetup();
  // The visible part names printer and port. The part behind the tab repeats the WIN.INI entry cut
  // down to that one port, so a chosen line carries everything needed to split it into device,
  // driver and port.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "PDF Printer on FILE:\tPDF Printer=PDFDRV,FILE:",
                         "PostScript Printer on FILE:\tPostScript Printer=PSDRV,FILE:",
                         "PostScript Printer on LPT1:\tPostScript Printer=PSDRV,LPT1:",
                         "PostScript Printer on LPT2:\tPostScript Printer=PSDRV,LPT2:",
                         "Zeta Plotter on FILE:\tZeta Plotter=PDFDRV,FILE:",
                     }));
  // The position after sorting, where LPT2: is the third PostScript line. Printer and port must
  // both match, since three lines share the printer's name.
  EXPECT_EQ(Selected(), 3) << "the WIN.INI default printer";
  // The part behind the tab is not seen: the tab stop lies beyond the list's width.
  int stop = static_cast<WORD>(LOWORD(GetDialogBaseUnits()) *
                               [&] {
                                 RECT r;
                                 GetClientRect(List(), &r);
                                 return r.right;
                               }()) /
             4;
  EXPECT_GT(stop * LOWORD(GetDialogBaseUnits()) / 4, 125 * LOWORD(GetDialogBaseUnits()) / 4);
  ASSERT_TRUE(session_.Key("escape"));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD"));
}

TEST_F(PrinterSetupTest, ADoubleClickDoesWhatOkDoesAndOkTakesTheDriversSettingsWithoutItsDialog) {
  Start(print_test::kPlainWinIni);
  HGLOBAL before = PrinterSettings;
  // Without this check a missing block would reach the next line as a zeroed copy.
  ASSERT_NE(before, 0);
  EXPECT_EQ(+Block().ModeKind, MODE_NONE);
  OpenSetup();
  EXPECT_EQ(Selected(), 0) << "the printer in use";
  ASSERT_TRUE(DoubleClickLine(1));  // PostScript Printer on FILE:
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Dump();
  PSSTRUCT ps = Block();
  EXPECT_STREQ(ps.Port, "FILE:");
  // The choice stores the driver with its extension, unlike the start-up default, which keeps the
  // name as WIN.INI writes it.
  EXPECT_STREQ(ps.Driver, "PSDRV.DRV");
  EXPECT_STREQ(ps.DeviceData, "PostScript Printer");
  // PSDRV has only the plain entry, which hands back no DEVMODE, so its settings are looked up in
  // the environment.
  EXPECT_EQ(+ps.ModeKind, MODE_ENVIRONMENT);
  EXPECT_EQ(+ps.ModeSize, 0) << "no environment was ever set";
  EXPECT_TRUE(PrintEnabled());
  // The next time the list opens on the printer in use, not the WIN.INI default.
  OpenSetup();
  EXPECT_EQ(Selected(), 1);
  ASSERT_TRUE(DoubleClickLine(0));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD"));
  // PDFDRV has the extended entry, so OK can fetch its DEVMODE without showing the driver's
  // dialog.
  EXPECT_EQ(+Block().ModeKind, MODE_DEVMODE);
  EXPECT_EQ(+BlockDevMode().dmSize, sizeof(DEVMODE));
  // The driver's DEVMODE is smaller than the 64 bytes every block has room for.
  EXPECT_EQ(GlobalSize(PrinterSettings), sizeof(PSSTRUCT));
}

TEST_F(PrinterSetupTest, SetupOpensEachDriversOwnDialogAndGivesTheDefaultBackToOk) {
  Start(print_test::kPlainWinIni);
  OpenSetup();
  screen_checks::KeepScreenshot(session_, temp_, "printer-setup.png");
  // Kept so that the test can tell that this same dialog is active again once the driver's own has
  // closed.
  HWND dialog = session_.ActiveWindow();
  // The PDF driver's dialog: Letter, landscape.
  ASSERT_TRUE(session_.ClickControl(IDC_PRINTER_SETUP));
  ASSERT_TRUE(session_.ExpectWindow("PDF Printer on FILE:")) << session_.Dump();
  ASSERT_TRUE(session_.ClickControl(102));
  ASSERT_TRUE(session_.ClickControl(112));
  screen_checks::KeepScreenshot(session_, temp_, "printer-driver-setup.png");
  ASSERT_TRUE(session_.Key("enter"));
  ASSERT_EQ(session_.ActiveWindow(), dialog);
  // Clicking Setup makes that button the default. If it stayed so, Enter or a double-click would
  // open the driver again and not accept the choice. The identifier is in the low word of the
  // answer.
  EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), IDOK);
  // The PostScript driver's dialog, then OK by a double-click: the default is OK again.
  ASSERT_TRUE(ClickLine(1));
  ASSERT_TRUE(session_.ClickControl(IDC_PRINTER_SETUP));
  ASSERT_TRUE(session_.ExpectWindow("PostScript Printer on FILE:"));
  ASSERT_TRUE(session_.ClickControl(103));  // Legal
  ASSERT_TRUE(session_.Key("enter"));
  // The driver's settings changed: every window heard of it, and the main window took the
  // default printer afresh while the dialog was open. OK must not give that block up twice.
  ASSERT_TRUE(DoubleClickLine(1));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Dump();
  PSSTRUCT ps = Block();
  EXPECT_EQ(+ps.ModeKind, MODE_ENVIRONMENT);
  // The plain driver has now stored an environment, so the size is that of a DEVMODE and no longer
  // the 0 of a driver never set up.
  EXPECT_EQ(+ps.ModeSize, static_cast<short>(sizeof(DEVMODE)));
  EXPECT_EQ(+BlockDevMode().dmPaperSize, DMPAPER_LEGAL);
  EXPECT_STREQ(BlockDevMode().dmDeviceName, "PostScript Printer");
  // The Print dialog names it.
  ASSERT_TRUE(session_.ChooseMenu("File", "Print..."));
  std::string line;
  ASSERT_TRUE(session_.ControlText(IDC_PRINT_PRINTER, &line));
  EXPECT_EQ(line, "PostScript Printer on FILE:");
  ASSERT_TRUE(session_.Key("escape"));
}

TEST_F(PrinterSetupTest, AChangeOfWinIniRefillsTheOpenDialog) {
  Start(print_test::kPlainWinIni);
  OpenSetup();
  ASSERT_EQ(Lines().size(), 2u);
  // Opening the stream empties the file, so the old text is written again with one more printer at
  // the end of its last section.
  std::ofstream(temp_.windows_dir() + "/WIN.INI") << print_test::kPlainWinIni << "Label Writer=PDFDRV,FILE:\n";
  // The posted message carries only the address and is read after PostMessage has returned, so the
  // text must outlive the call.
  static const char kSection[] = "devices";
  PostMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kSection));
  // The broadcast is only queued. The session has to handle an input before the refilled list can
  // be read.
  ASSERT_TRUE(session_.MouseMove(3, 3));
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0], "Label Writer on FILE:\tLabel Writer=PDFDRV,FILE:");
  // The new line sorts in front and moves PDF Printer from 0 to 1. The selection must follow the
  // printer, not the line number.
  EXPECT_EQ(Selected(), 1) << "still the printer in use";
  ASSERT_TRUE(session_.Key("escape"));
}

TEST_F(PrinterSetupTest, ADriverThatCannotBeLoadedKeepsThePrinterInUseAndOnTheNullPortPrintIsGray) {
  // The default names the null port while the device list gives LPT1:, so the dialog has one line
  // to choose, and its port tells a kept block from a replaced one.
  Start("[windows]\ndevice=Old Printer,NODRV,None\nNullPort=None\n[devices]\nOld Printer=NODRV,LPT1:\n");
  EXPECT_TRUE(PrintEnabled()) << "a printer is named";
  OpenSetup();
  ASSERT_TRUE(session_.Key("enter"));
  ASSERT_TRUE(session_.ExpectWindow("Error"));
  EXPECT_TRUE(HasWindowWithText("Cannot find printer driver.")) << session_.Dump();
  ASSERT_TRUE(session_.Key("enter"));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD"));
  // Had the failed choice been stored, the port would now be LPT1:.
  EXPECT_STREQ(Block().Port, "None");
  // The same block left Print enabled at start-up. It turns gray only now, after the setup command
  // has run.
  EXPECT_FALSE(PrintEnabled());
}

TEST_F(PrinterSetupTest, WithEveryPortTheNullPortNoPrinterIsListedAndNothingChanges) {
  Start("[windows]\ndevice=PDF Printer,PDFDRV,FILE:\nNullPort=None\n[devices]\nPDF Printer=PDFDRV,None\n");
  HGLOBAL before = PrinterSettings;
  // Counted after start-up and before the command, so a difference at the end can come only from
  // the command itself.
  size_t blocks = platform::testing::LiveGlobalBlocks();
  ASSERT_TRUE(session_.ChooseMenu("File", "Printer setup..."));
  // The message comes in place of the dialog: with None filtered out, the list would be empty.
  ASSERT_TRUE(session_.ExpectWindow("Error"));
  EXPECT_TRUE(HasWindowWithText("No printers installed.")) << session_.Dump();
  ASSERT_TRUE(session_.Key("enter"));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD"));
  EXPECT_EQ(PrinterSettings, before);
  EXPECT_EQ(platform::testing::LiveGlobalBlocks(), blocks) << "the working copy is freed";
}

}  // namespace
