// The platform's printing as a program meets it: printer contexts from the built-in drivers,
// the job's escapes and abort procedure, FILE: and its questions, and what lands in the file.
#include "platform_testing.h"
#include "print_fixture.h"

#include <cstring>
#include <fstream>
#include <string>

namespace print_test {
namespace {

// Plays small printing programs against the platform and checks what they get back. In the job
// tests, Start runs a lambda as the program: it opens a printer context, sends escapes and text,
// and pushes every recorded return value into seen.results in call order. STARTDOC on FILE: waits
// for the file question, so the test body answers it through session while the lambda is still
// inside that call. Only once seen.done is true are the results complete and the output file worth
// reading. The tests without a job use the same lambda to query drivers and information contexts.
const char kDoc[] = "Sonafile - ROCK.SFD";

// The name goes with its length and without its terminating zero. A job that starts gives 1 here,
// and a refused one gives a negative SP_ code. The part after the dash also feeds the file name
// proposed for FILE:.
int StartDoc(HDC dc) { return Escape(dc, STARTDOC, static_cast<int>(std::strlen(kDoc)), kDoc, nullptr); }

// Taken from the context's current font, so callers must pass a context that already has its
// device font. At 300 dots an inch the built-in font gives 50 dots, six lines an inch.
int LineHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

void Line(HDC dc, int line, const char* text) {
  TextOut(dc, 25, line * LineHeight(dc), text, static_cast<int>(std::strlen(text)));
}

// Stops the job at the first call.
BOOL StopAtOnce(HDC, int) { return FALSE; }

using PrinterDcTest = PrintTest;

// The results are positional and a failure prints only the index. Three checks for each of the
// three names fill 0 to 8, and the single checks below fill 9 to 13, so a new check belongs at the
// end.
TEST_F(PrinterDcTest, OnlyTheBuiltInDriversLoadAndEachOffersItsOwnEntry) {
  Start([] {
    struct Case {
      const char* name;
      bool ext, plain;
    } cases[] = {{"PDFDRV", true, false}, {"pdfdrv.drv", true, false}, {"C:\\WINDOWS\\SYSTEM\\PSDRV.DRV", false, true}};
    // The same loader must accept a bare module name, a lower-case name with extension and a full
    // path.
    for (const Case& c : cases) {
      HINSTANCE m = LoadLibrary(c.name);
      // LoadLibrary reports failure as a small error code rather than zero, so a handle counts as
      // valid only from 32 up.
      seen.results.push_back(m >= 32);
      // PDFDRV has only the extended entry and PSDRV only the plain one. Printer setup depends on
      // this difference: it decides whether settings come back as a DEVMODE or through the
      // environment.
      seen.results.push_back((GetProcAddress(m, MAKEINTRESOURCE(ORD_EXTDEVICEMODE)) != nullptr) == c.ext);
      seen.results.push_back((GetProcAddress(m, MAKEINTRESOURCE(ORD_DEVICEMODE)) != nullptr) == c.plain);
      FreeLibrary(m);
    }
    // A driver that WIN.INI may name but the platform does not have is never looked for on disk.
    seen.results.push_back(LoadLibrary("/bin/true") < 32);
    seen.results.push_back(LoadLibrary("HPPCL.DRV") < 32);
    seen.results.push_back(CreateDC("HPPCL", "LaserJet", "FILE:", nullptr) == 0);
    // Ports that are neither a file nor a queue, and the null port, print nowhere.
    seen.results.push_back(CreateDC("PDFDRV", "PDF Printer", "LPT1:", nullptr) == 0);
    seen.results.push_back(CreateDC("PDFDRV", "PDF Printer", "None", nullptr) == 0);
  });
  ASSERT_TRUE(seen.done);
  for (size_t i = 0; i < seen.results.size(); ++i) EXPECT_EQ(seen.results[i], 1) << "check " << i;
}

// cairo draws only the printed pages: it is not loaded with the program, only once a printer is
// first used.
TEST_F(PrinterDcTest, CairoIsLoadedOnlyWhenAPrinterIsFirstUsed) {
  // Searches the process's own memory map, which shows the library however it came to be loaded.
  auto cairo_loaded = [] {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
      if (line.find("libcairo.so") != std::string::npos) return true;
    return false;
  };
  // Once loaded it stays for the process: when an earlier test of this process printed (the suite
  // run whole), only the rest can be seen; ctest runs the test in a process of its own.
  const bool loaded_earlier = cairo_loaded();
  // Both start at the value that fails, so a lambda that never ran cannot pass for a correct late
  // load.
  bool before = true, after = false;
  int height = 0;
  Start([&] {
    before = cairo_loaded();
    // An information context is enough to bring cairo in, because measuring the device font needs
    // it. No job is started.
    HDC ic = CreateIC("PDFDRV", "PDF Printer", "FILE:", nullptr);
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    height = tm.tmHeight + tm.tmExternalLeading;
    DeleteDC(ic);
    after = cairo_loaded();
  });
  if (!loaded_earlier) {
    EXPECT_FALSE(before) << "loaded with the program";
  }
  EXPECT_TRUE(after);
  EXPECT_EQ(height, 50) << "the device font, made with cairo";
}

TEST_F(PrinterDcTest, PageAndFontFollowThePaperAndOrientation) {
  // The sizes are the printable area: the paper at 300 dots an inch less 150 dots on each axis.
  // Letter is 8.5 x 300 = 2550, less 150 = 2400 wide, and 11 x 300 = 3300, less 150 = 3150 high.
  // Legal landscape swaps the sides: 14 x 300 = 4200, less 150 = 4050.
  struct Case {
    short paper, orientation;
    int width, height;
  } cases[] = {{DMPAPER_LETTER, DMORIENT_PORTRAIT, 2400, 3150},
               {DMPAPER_A4, DMORIENT_PORTRAIT, 2330, 3358},
               {DMPAPER_LEGAL, DMORIENT_LANDSCAPE, 4050, 2400}};
  Start([&] {
    for (const Case& c : cases) {
      DEVMODE dm{};
      std::strcpy(dm.dmDeviceName, "PDF Printer");
      dm.dmSize = sizeof dm;
      // The flags say which members of the structure count. The rest stay zero from the
      // initializer and are not offered as settings.
      dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
      dm.dmPaperSize = c.paper;
      dm.dmOrientation = c.orientation;
      HDC ic = CreateIC("PDFDRV", "PDF Printer", "FILE:", &dm);
      seen.results.push_back(GetDeviceCaps(ic, HORZRES));
      seen.results.push_back(GetDeviceCaps(ic, VERTRES));
      seen.results.push_back(GetDeviceCaps(ic, LOGPIXELSY));
      TEXTMETRIC tm{};
      GetTextMetrics(ic, &tm);
      seen.results.push_back(tm.tmHeight + tm.tmExternalLeading);
      seen.results.push_back(tm.tmAveCharWidth);
      // The extent packs the width in the low word and the height in the high word. A fixed-pitch
      // font must give exactly 7 x 25 = 175.
      seen.results.push_back(LOWORD(GetTextExtent(ic, "Artist:", 7)));
      // An information context prints nothing.
      seen.results.push_back(StartDoc(ic));
      DeleteDC(ic);
    }
  });
  // The loop below steps through the flat list seven values at a time, so the size must be right
  // before any pointer into it is taken. Adding a value above means changing the 7 in both places.
  ASSERT_EQ(seen.results.size(), 7 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int* r = &seen.results[i * 7];
    EXPECT_EQ(r[0], cases[i].width) << "case " << i;
    EXPECT_EQ(r[1], cases[i].height) << "case " << i;
    EXPECT_EQ(r[2], 300);
    EXPECT_EQ(r[3], 50) << "six lines an inch";
    EXPECT_EQ(r[4], 25) << "twelve characters an inch";
    EXPECT_EQ(r[5], 7 * 25);
    EXPECT_LT(r[6], 0);
  }
}

TEST_F(PrinterDcTest, FileJobAsksForTheFileAndWritesSearchablePagesOnlyAtEndDoc) {
  const std::string target = dir.file("rock list.pdf");
  // Set before the program starts, since the job could otherwise run to its end before the test
  // looks for the file.
  platform::testing::PausePrintingAtPage(2);
  Start([] {
    HDC dc = CreateDC("PDFDRV", "PDF Printer", "FILE:", nullptr);
    seen.results.push_back(StartDoc(dc));
    Line(dc, 2, "Artist:    The Kinks");
    Line(dc, 3, "Title:     Arthur");
    seen.results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
    Line(dc, 2, "Artist:    Caf\xE9 Tacvba");  // Windows-1252 text comes out as the same characters
    seen.results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
    seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
    DeleteDC(dc);
  });
  ASSERT_TRUE(session.ExpectWindow("Print to File"));
  std::string proposal;
  // The field is read while STARTDOC is still waiting. Its proposal turns the document name's
  // ROCK.SFD into ROCK.pdf.
  ASSERT_TRUE(session.ControlText(131, &proposal));
  EXPECT_NE(proposal.find("ROCK.pdf"), std::string::npos) << proposal;
  ASSERT_TRUE(session.Type(target));
  std::string typed;
  ASSERT_TRUE(session.ControlText(131, &typed));
  ASSERT_EQ(typed, target) << "the proposal is selected, and typing replaces it";
  ASSERT_TRUE(session.Key("enter"));
  // Half-way: the first page is out, nothing is in the user's file yet.
  EXPECT_FALSE(testing_support::FileExists(target));
  platform::testing::ResumePrinting();
  ASSERT_TRUE(session.MouseMove(5, 5));
  platform::testing::PausePrintingAtPage(0);
  ASSERT_TRUE(seen.done) << session.Dump();
  // One value each for STARTDOC, the two NEWFRAMEs and ENDDOC.
  EXPECT_EQ(seen.results, (std::vector<int>{1, 1, 1, 1}));
  ASSERT_TRUE(testing_support::FileExists(target));
  EXPECT_EQ(PdfPages(target), 2);
  std::string text = PdfText(target);
  // Words reduces the runs of spaces used for alignment to single ones. The one byte E9 that was
  // printed comes back as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(Words(text), "Artist: The Kinks Title: Arthur Artist: Caf\xC3\xA9 Tacvba");
}

// Every way a job can end without ENDDOC leaves no file; the escapes after it fail.
TEST_F(PrinterDcTest, UnfinishedAbortedAndCancelledJobsLeaveNothingBehind) {
  enum End { AbortProcStops, AbortDoc, DeletedUnfinished, FileCancelled };
  for (End end : {AbortProcStops, AbortDoc, DeletedUnfinished, FileCancelled}) {
    SCOPED_TRACE(end);
    const std::string target = dir.file("out" + std::to_string(end) + ".pdf");
    Start([end] {
      HDC dc = CreateDC("PDFDRV", "PDF Printer", "FILE:", nullptr);
      // Installed before STARTDOC so that it is in force for the whole job. STARTDOC itself still
      // succeeds, and the refusal shows at the first NEWFRAME.
      if (end == AbortProcStops) Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&StopAtOnce), nullptr);
      seen.results.push_back(StartDoc(dc));
      Line(dc, 2, "Artist:    Nobody");
      if (end == AbortProcStops) {
        seen.results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
        seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
      } else if (end == AbortDoc) {
        seen.results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
        seen.results.push_back(Escape(dc, ABORTDOC, 0, nullptr, nullptr));
        seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
      }
      // For DeletedUnfinished this is the only thing that ends the job, so deleting the context
      // must also discard its output.
      DeleteDC(dc);
    });
    ASSERT_TRUE(session.ExpectWindow("Print to File"));
    ASSERT_TRUE(session.Type(target));
    ASSERT_TRUE(session.Key(end == FileCancelled ? "escape" : "enter"));
    ASSERT_TRUE(seen.done) << session.Dump();
    // After a stop or an abort the context has no job left, so the closing ENDDOC gives SP_ERROR.
    // Cancelling the file question makes STARTDOC itself return SP_USERABORT, and the text drawn
    // after that must do no harm.
    std::vector<int> expected = end == AbortProcStops  ? std::vector<int>{1, SP_APPABORT, SP_ERROR}
                                : end == AbortDoc      ? std::vector<int>{1, 1, 1, SP_ERROR}
                                : end == FileCancelled ? std::vector<int>{SP_USERABORT}
                                                       : std::vector<int>{1};
    EXPECT_EQ(seen.results, expected);
    EXPECT_FALSE(testing_support::FileExists(target));
    // The option -A also shows hidden files, and the windows directory belongs to the fixture.
    // grep exits with 1 when it prints nothing, which is the good case here, so true ends the
    // command with success.
    EXPECT_EQ(Output({"sh", "-c", "ls -A " + dir.path() + " | grep -v windows; true"}), "")
        << "no temporary file stays";
    // Each way of ending needs a session of its own, so this one closes before the loop calls
    // Start again.
    session.End();
  }
}

TEST_F(PrinterDcTest, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string target = dir.file("list.pdf");
  // The temporary stream closes at the end of the statement, so the seven bytes are on disk before
  // the job starts.
  std::ofstream(target) << "keep me";
  Start([] {
    HDC dc = CreateDC("PDFDRV", "PDF Printer", "FILE:", nullptr);
    seen.results.push_back(StartDoc(dc));
    Line(dc, 2, "Title:     Replaced");
    Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
    DeleteDC(dc);
  });
  ASSERT_TRUE(session.Type(target + "\n"));
  ASSERT_TRUE(session.ExpectWindow("Print to File"));
  std::string question;
  ASSERT_TRUE(session.Key("n"));  // No: back to the name
  // The program must still be inside STARTDOC: No returns to the name and does not cancel the job.
  EXPECT_FALSE(seen.done);
  EXPECT_EQ(testing_support::ReadBytes(target).size(), 7u);
  // The name typed earlier is still in the field, so Enter alone raises the question again.
  ASSERT_TRUE(session.Key("enter"));
  ASSERT_TRUE(session.Key("y"));
  ASSERT_TRUE(seen.done) << session.Dump();
  EXPECT_EQ(seen.results, (std::vector<int>{1, 1}));
  EXPECT_EQ(Words(PdfText(target)), "Title: Replaced");
}

// A file takes its copies as the document repeated, on pages of the chosen paper and orientation.
TEST_F(PrinterDcTest, CopiesOnAFileRepeatTheDocumentOnThePaperChosen) {
  const std::string target = dir.file("copies.pdf");
  Start([] {
    DEVMODE dm{};
    std::strcpy(dm.dmDeviceName, "PDF Printer");
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_COPIES | DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmCopies = 2;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    HDC dc = CreateDC("PDFDRV", "PDF Printer", "FILE:", &dm);
    seen.results.push_back(StartDoc(dc));
    for (const char* text : {"Title:     One", "Title:     Two"}) {
      Line(dc, 2, text);
      Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    }
    seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
    DeleteDC(dc);
  });
  ASSERT_TRUE(session.Type(target + "\n"));
  ASSERT_TRUE(seen.done) << session.Dump();
  // Two pages times two copies. The text below shows the order as well: whole documents one after
  // another, not each page twice.
  EXPECT_EQ(PdfPages(target), 4);
  EXPECT_EQ(Words(PdfText(target)), "Title: One Title: Two Title: One Title: Two");
  std::string info = Output({"pdfinfo", target});
  // The size follows from whole dots: 3508 x 72 / 300 = 841.92 and 2480 x 72 / 300 = 595.2. Exact
  // A4 would give 841.89, so this also pins the rounding to dots.
  EXPECT_NE(info.find("841.92 x 595.2 pts"), std::string::npos) << info;
}

TEST_F(PrinterDcTest, PostScriptJobIsAcceptedByGhostscriptWithItsText) {
  if (!HaveProgram("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string target = dir.file("list.ps");
  Start([] {
    HDC dc = CreateDC("PSDRV", "PostScript Printer", "FILE:", nullptr);
    seen.results.push_back(StartDoc(dc));
    for (int page = 1; page <= 3; ++page) {
      char text[40];
      wsprintf(text, "Label:     Page %d", page);
      Line(dc, 2, text);
      seen.results.push_back(Escape(dc, NEWFRAME, 0, nullptr, nullptr));
    }
    seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
    DeleteDC(dc);
  });
  ASSERT_TRUE(session.Type(target + "\n"));
  ASSERT_TRUE(seen.done) << session.Dump();
  // STARTDOC, three NEWFRAMEs and ENDDOC. The parentheses matter: braces would make a list of the
  // two numbers 5 and 1.
  EXPECT_EQ(seen.results, (std::vector<int>(5, 1)));
  int code = -1;
  // The first run draws nowhere and serves only for its exit code, which tells whether the whole
  // file was interpreted without error. The second run extracts the text.
  Output({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=nullpage", target}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(
      Words(Output({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", target})),
      "Label: Page 1 Label: Page 2 Label: Page 3");
}

}  // namespace
}  // namespace print_test
