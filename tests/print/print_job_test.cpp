// The Print command end to end, through the menus, the PRINT dialog, the driver's questions and
// the abort dialog, with the printed file read back: every label and value in order, the pages
// the layout gives, the header and the page numbers.
#include "../e2e/program_session.h"
#include "../e2e/record_fixture.h"
#include "../e2e/screen_checks.h"
#include "platform_testing.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "print_fixture.h"
#include "shell/main_window.h"

#include <fstream>
#include <sstream>

namespace {

using print_test::Output;
using print_test::Words;
using record_fixture::Fields;

// Record i of a generated collection: every field different, with blanks and an accent.
Fields Generated(int i) {
  std::string n = std::to_string(i + 1);
  return {"Artist " + n, "Title " + n + " Caf\xE9",     "Label " + n, "Rock", "CD",
          "Sort " + n,   std::to_string(1960 + i % 50), "Key " + n};
}

class PrintJobTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PrintFileName = PrintPageNo = 0;
    PrintRange = IDC_PRINT_ALL;
    PrintAborted = 0;
    AbortDlg = 0;
    PrinterSettings = 0;
    for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = i < 6;
  }
  void TearDown() override {
    platform::testing::PausePrintingAtPage(0);
    ProgramTest::TearDown();
  }

  // A collection of `count` generated records, the program started on it, the PDF printer on
  // FILE: with Letter paper (63 lines a page).
  void StartOn(int count, const std::string& settings = "") {
    std::vector<Fields> records;
    for (int i = 0; i < count; i++) records.push_back(Generated(i));
    ASSERT_TRUE(testing_support::WriteBytes(temp_.file("BIG.SFD"), record_fixture::Collection(records)));
    std::ofstream(temp_.windows_dir() + "/WIN.INI")
        << print_test::kPlainWinIni << "\n[PDF Printer,FILE:]\nPaper=Letter\n"
        << "\n[PostScript Printer,FILE:]\nPaper=Letter\n";
    if (!settings.empty()) std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\n" << settings;
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("BIG.SFD")})) << session_.Error();
    ASSERT_EQ(RecordCount, count);
  }

  // File > Print..., the options, OK, and the file name the driver asks for.
  void Print(bool header, bool page_numbers, const std::string& from = "", const std::string& to = "",
             const char* picture = nullptr) {
    ASSERT_TRUE(session_.ChooseMenu("File", "Print...")) << session_.Error();
    ASSERT_TRUE(session_.ExpectWindow("Print"));
    if (header) {
      ASSERT_TRUE(session_.ClickControl(IDC_PRINT_FILENAME));
    }
    if (page_numbers) {
      ASSERT_TRUE(session_.ClickControl(IDC_PRINT_PAGE));
    }
    if (!from.empty()) {
      ASSERT_TRUE(session_.ClickControl(IDC_PRINT_FROM));
      ASSERT_TRUE(session_.Type(from + "\t" + to));
    }
    if (picture) screen_checks::KeepScreenshot(session_, temp_, picture);
    ASSERT_TRUE(session_.Key("enter"));
  }
  void GiveFileName(const std::string& path, const char* picture = nullptr) {
    ASSERT_TRUE(session_.ExpectWindow("Print to File")) << session_.Dump();
    if (picture) screen_checks::KeepScreenshot(session_, temp_, picture);
    ASSERT_TRUE(session_.Type(path + "\n"));
  }

  // What the pages must say, word by word: the header, each record's labels and values in print
  // mask order, the footer, page after page.
  static std::string Expected(int first, int last, int per_page, bool header, bool page_numbers) {
    static const char* const kLabels[] = {
        "Artist:", "Title:", "Label:", "Year:", "Class:", "Format:", "Sort Name:", "Keywords:"};
    std::string out;
    int page = 1, on_page = 0;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    for (int r = first; r <= last; r++) {
      if (on_page == 0 && header) add("Sonafile - BIG.SFD");
      Fields f = Generated(r);
      const std::string values[] = {f.artist, f.title, f.label, f.year, f.cls, f.format, f.sort_name, f.keywords};
      for (int i = 0; i < MASK_COUNT; i++)
        if (PrintMask[i]) add(std::string(kLabels[i]) + " " + values[i]);
      if (++on_page >= per_page) {
        if (page_numbers) add("Page " + std::to_string(page));
        page++;
        on_page = 0;
      }
    }
    if (on_page > 0 && page_numbers) add("Page " + std::to_string(page));
    // pdftotext and Ghostscript give the characters in UTF-8.
    std::string utf8;
    for (char c : out) utf8 += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
    return Words(utf8);
  }
};

TEST_F(PrintJobTest, AThousandRecordsWithHeaderAndPageNumbersGoToAPdfFile) {
  StartOn(1000);
  const std::string target = temp_.file("collection.pdf");
  Print(true, true, "", "", "print.png");
  GiveFileName(target, "print-to-file.png");
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - BIG.SFD"));
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
  EXPECT_FALSE(HasWindowWithText("Sonafile")) << "no message, no abort dialog left";
  // 63 lines a page, header and footer and six fields: 7 records a page, 143 pages.
  EXPECT_EQ(print_test::PdfPages(target), 143);
  std::string text = print_test::PdfText(target);
  EXPECT_EQ(Words(text), Expected(0, 999, 7, true, true));
  // Each page begins with the header and ends with its number.
  std::istringstream pages(text);
  std::string page_text;
  int n = 0;
  while (std::getline(pages, page_text, '\f') && n < 143) {
    ++n;
    std::string words = Words(page_text);
    EXPECT_EQ(words.rfind("Sonafile - BIG.SFD", 0), 0u) << "page " << n;
    std::string footer = "Page " + std::to_string(n);
    EXPECT_EQ(words.substr(words.size() - footer.size()), footer) << "page " << n;
  }
  EXPECT_EQ(n, 143);
  // The first page as paper shows it, for docs/screens.md.
  if (const char* pictures = std::getenv("SONAFILE_SCREENSHOT_DIR"))
    Output({"pdftoppm", "-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", target,
            std::string(pictures) + "/printed-page"});
}

TEST_F(PrintJobTest, ARangeOnThePostScriptPrinterFillsExactlyItsPages) {
  if (!print_test::HaveProgram("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  StartOn(40);
  // Printer setup: the PostScript printer on FILE:.
  ASSERT_TRUE(session_.ChooseMenu("File", "Printer setup..."));
  ASSERT_TRUE(session_.ExpectWindow("Printer setup"));
  HWND list = GetDlgItem(session_.ActiveWindow(), IDC_PRINTER_LIST);
  int line = static_cast<int>(
      SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PostScript")));
  ASSERT_GE(line, 0);
  RECT item;
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(list, &at);
  ASSERT_TRUE(session_.Click(at.x, at.y));
  ASSERT_TRUE(session_.Key("enter"));
  // Records 8 to 21 without header and footer: 63 - 1 lines, 62 / 7 = 8 a page... with both
  // frames 7 a page, so 14 records make exactly two pages and no third.
  const std::string target = temp_.file("range.ps");
  Print(true, true, "8", "21");
  GiveFileName(target);
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - BIG.SFD"));
  int code = -1;
  Output({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=nullpage", target}, &code);
  EXPECT_EQ(code, 0) << "Ghostscript takes the file";
  std::string text =
      Output({"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", target});
  EXPECT_EQ(Words(text), Expected(7, 20, 7, true, true));
  EXPECT_EQ(Words(text).find("Page 3"), std::string::npos);
}

TEST_F(PrintJobTest, WithoutFieldsEachPageHoldsOnlyItsFrameAndTakesLinesRecords) {
  // No field printed: a record is its blank line, 55 of them a page with both frames.
  StartOn(100, "Print=0 0 0 0 0 0 0 0\n");
  const std::string target = temp_.file("frames.pdf");
  Print(true, true);
  GiveFileName(target);
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - BIG.SFD"));
  EXPECT_EQ(print_test::PdfPages(target), 2);
  EXPECT_EQ(Words(print_test::PdfText(target)), "Sonafile - BIG.SFD Page 1 Sonafile - BIG.SFD Page 2");
}

TEST_F(PrintJobTest, AnEmptyDatabaseSendsTheDocumentWithoutPagesAndNoMessage) {
  StartOn(0);
  const std::string target = temp_.file("empty.pdf");
  Print(false, false);
  GiveFileName(target);
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - BIG.SFD"));
  EXPECT_TRUE(testing_support::FileExists(target));
  EXPECT_EQ(Words(print_test::PdfText(target)), "");
}

TEST_F(PrintJobTest, AbortHalfWayLeavesNoFileAndSaysSo) {
  StartOn(1000);
  const std::string target = temp_.file("aborted.pdf");
  platform::testing::PausePrintingAtPage(3);
  Print(true, true);
  GiveFileName(target);
  // The job waits in its third page: the abort dialog says where it is.
  ASSERT_TRUE(session_.ExpectWindow("Sonafile")) << session_.Dump();
  EXPECT_TRUE(HasWindowWithText("Now printing page 3 of")) << session_.Dump();
  EXPECT_TRUE(HasWindowWithText("'BIG.SFD' on the"));
  EXPECT_TRUE(HasWindowWithText("PDF Printer on FILE:"));
  EXPECT_FALSE(IsWindowEnabled(MainWindow));
  screen_checks::KeepScreenshot(session_, temp_, "abort.png");
  HWND abort_dialog = AbortDlg;
  ASSERT_NE(abort_dialog, 0);
  RECT r;
  GetWindowRect(GetDlgItem(abort_dialog, IDABORT), &r);
  ASSERT_TRUE(session_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_TRUE(session_.ExpectWindow("Sonafile"));
  EXPECT_TRUE(HasWindowWithText("\nCould not complete print job for BIG.SFD")) << session_.Dump();
  EXPECT_FALSE(IsWindow(abort_dialog));
  ASSERT_TRUE(session_.Key("enter"));
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
  EXPECT_FALSE(testing_support::FileExists(target));
  EXPECT_EQ(Output({"sh", "-c", "ls -A " + temp_.path() + " | grep -v -e windows -e BIG.SFD -e abort.png; true"}), "");
}

TEST_F(PrintJobTest, DamagedFieldsPrintWithinTheirWidthsAndALongNameIsCutInTheHeader) {
  // Every field filled to its width with no terminating zero, as a damaged file may have it.
  Fields full{std::string(41, 'A'),
              std::string(41, 'T'),
              std::string(26, 'L'),
              std::string(16, 'C'),
              std::string(16, 'F'),
              std::string(16, 'S'),
              "19999",
              std::string(41, 'K')};
  const std::string name = std::string(90, 'n') + ".SFD";
  ASSERT_TRUE(testing_support::WriteBytes(temp_.file(name), record_fixture::Collection({full})));
  std::ofstream(temp_.windows_dir() + "/WIN.INI") << print_test::kPlainWinIni;
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file(name)})) << session_.Error();
  for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = 1;
  const std::string target = temp_.file("damaged.pdf");
  Print(true, false);
  GiveFileName(target);
  ASSERT_TRUE(session_.ExpectWindow("Sonafile - " + std::string(90, 'N') + ".SFD"));
  // The document name is held in 80 characters, and the header is that name.
  std::string header = ("Sonafile - " + std::string(90, 'N')).substr(0, 79);
  EXPECT_EQ(Words(print_test::PdfText(target)), header + " Artist: " + full.artist + " Title: " + full.title +
                                                    " Label: " + full.label + " Year: 19999 Class: " + full.cls +
                                                    " Format: " + full.format + " Sort Name: " + full.sort_name +
                                                    " Keywords: " + full.keywords);
}

TEST_F(PrintJobTest, RangesOutsideTheRecordsAreRefusedAndTheDialogStays) {
  StartOn(20);
  // clang-format off
  const std::pair<const char*, const char*> refused[] = {{"5", "5"}, {"0", "3"}, {"-2", "3"}, {"x", "3"},
                                                         {"9", "4"}, {"3", "21"}, {"3", ""}};
  // clang-format on
  for (const auto& [from, to] : refused) {
    SCOPED_TRACE(std::string(from) + "-" + to);
    ASSERT_TRUE(session_.ChooseMenu("File", "Print..."));
    ASSERT_TRUE(session_.ClickControl(IDC_PRINT_FROM));
    ASSERT_TRUE(session_.Type(std::string(from) + "\t" + to + "\n"));
    ASSERT_TRUE(session_.ExpectWindow("Sonafile"));
    EXPECT_TRUE(HasWindowWithText("\nInvalid values entered for Range")) << session_.Dump();
    ASSERT_TRUE(session_.Key("enter"));
    ASSERT_TRUE(session_.ExpectWindow("Print"));
    // All after From empties and disables the number boxes.
    ASSERT_TRUE(session_.ClickControl(IDC_PRINT_ALL));
    std::string text;
    ASSERT_TRUE(session_.ControlText(IDC_PRINT_FIRST, &text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(session_.FindControl(IDC_PRINT_LAST)->enabled);
    ASSERT_TRUE(session_.Key("escape"));
    ASSERT_TRUE(session_.ExpectTitle("Sonafile - BIG.SFD"));
  }
}

}  // namespace
