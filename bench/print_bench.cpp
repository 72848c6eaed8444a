// Printing a thousand records with six fields, a header and page numbers to a PDF file through
// the program's own print job and the platform's PDF driver, beside cairo drawing the same text
// on the same pages directly. Counters: the file's bytes and pages.
#include "full_collection.h"
#include "core/database_file.h"
#include "core/record_store.h"
#include "host/headless_host.h"
#include "host/run_on_host.h"
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "platform_testing.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "resources/resources.h"
#include "shell/main_window.h"
#include "test_support.h"
#include "user/user_internal.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program's main window over a thousand full records, the PDF printer on FILE: with Letter
// paper (seven records a page with both frames: 143 pages).
class PrintBench {
 public:
  PrintBench() {
    std::ofstream(dir_.windows_dir() + "/WIN.INI") << "[windows]\ndevice=PDF Printer,PDFDRV,FILE:\nNullPort=None\n"
                                                   << "[devices]\nPDF Printer=PDFDRV,FILE:\n"
                                                   << "[PDF Printer,FILE:]\nPaper=Letter\n";
    // The printer drivers join the window manager's start, as they do in the program.
    platform::InstallPlatformParts();
    user::Initialize(&host_, 1024, 768);
    HINSTANCE instance = kernel::RegisterModule("SONAFILE", &SonafileResources);
    RegisterClasses(instance);
    CreateMainWindow(instance, SW_SHOWNORMAL);
    RecordCount = RECORD_LIMIT;
    InitStore(static_cast<DWORD>(RECORD_LIMIT) * RECORD_SIZE);
    LockStore();
    bench::FillRecords();
    lstrcpy(CurrentFile, "COLLECTION.SFD");
    for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = i < 6;
    PrinterSettings = ReadDefaultPrinter();
    target_ = dir_.file("collection.pdf");
    platform::testing::PrintToFileWithoutAsking(target_);
    user::RunUntilIdle();
  }
  ~PrintBench() {
    platform::testing::PrintToFileWithoutAsking("");
    DestroyWindow(MainWindow);
    user::RunUntilIdle();
    MainWindow = ListWindow = 0;
    PrinterSettings = 0;
    platform::ResetPlatform();
  }
  PrintBench(const PrintBench&) = delete;
  PrintBench& operator=(const PrintBench&) = delete;

  const std::string& target() const { return target_; }
  std::string scratch() const { return dir_.file("direct.pdf"); }

 private:
  testing_support::TempDir dir_;
  host::HeadlessHost host_;
  std::string target_;
};

long FileBytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fclose(f);
  return n;
}

void BM_PrintRecordsToPdf(benchmark::State& state) {
  PrintBench bench;
  for (auto _ : state) {
    PrintFileName = PrintPageNo = 1;
    PrintRange = IDC_PRINT_ALL;
    PrintRecords();
  }
  state.counters["bytes"] = static_cast<double>(FileBytes(bench.target()));
}
BENCHMARK(BM_PrintRecordsToPdf)->Unit(benchmark::kMillisecond);

// The baseline: the same lines at the same places on 143 Letter pages, drawn with cairo's own
// text call in the same face, with no device context, job or layout of the program's between.
void BM_CairoDirectPdf(benchmark::State& state) {
  PrintBench bench;
  const double scale = 72.0 / 300;
  std::vector<std::string> lines;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_pdf_surface_create(bench.scratch().c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    static const char* const kLabels[] = {"Artist:", "Title:", "Label:", "Year:", "Class:", "Format:"};
    static const int kFields[] = {FIELD_ARTIST, FIELD_TITLE, FIELD_LABEL, FIELD_YEAR, FIELD_CLASS, FIELD_FORMAT};
    int page = 1, on_page = 0, line = 3;
    auto show = [&](double x, double y, const std::string& text) {
      cairo_move_to(cr, 18 + x * scale, 18 + y * scale + 8);
      cairo_show_text(cr, text.c_str());
    };
    for (int r = 0; r < RECORD_LIMIT; r++) {
      if (on_page == 0) show(900, 50, "Sonafile - COLLECTION.SFD");
      for (int f = 0; f < 6; f++) {
        show(25, line * 50, kLabels[f]);
        show(300, line * 50,
             std::string(FieldPtr(RecordTable[r], kFields[f]), FieldLength(RecordTable[r], kFields[f])));
        line++;
      }
      line++;
      if (++on_page == 7 || r == RECORD_LIMIT - 1) {
        show(1100, 3000, "Page " + std::to_string(page++));
        cairo_show_page(cr);
        on_page = 0;
        line = 3;
      }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  state.counters["bytes"] = static_cast<double>(FileBytes(bench.scratch()));
}
BENCHMARK(BM_CairoDirectPdf)->Unit(benchmark::kMillisecond);

}  // namespace
