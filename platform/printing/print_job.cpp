// The device side of a printer context: the page in device units, the device font, and the job
// from STARTDOC to ENDDOC. Pages go to cairo as real text in a real font; the output is written
// to a temporary file and only becomes the user's file (or reaches the print queue) at ENDDOC, so
// a job that is aborted, fails or is never finished leaves nothing behind.
#include "kernel/ansi_chars.h"
#include "kernel/codepage.h"
#include "kernel/kernel_internal.h"
#include "platform_testing.h"
#include "printing/printing_internal.h"

#include "printing/cairo_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace printing {

namespace {

// Zero means no pause. The three values here are set by the testing functions at the end and read
// by NewFrame and StartDoc.
int g_pause_page = 0;
bool g_resume = false;
std::string g_unasked_file;

// The device font: a monospaced outline face at 10 points, stretched so that every character
// advances exactly kCharWidth dots, with lines kLineHeight dots apart (12 characters an inch, six
// lines an inch, as a printer's own font would give).
constexpr double kFontPoints = 10.0;
constexpr int kCharWidth = 25;
constexpr int kLineHeight = 50;

// Measured once by Font and used by every device. The matrix is kept so that Render draws with the
// same stretch that was measured; ok stays false if cairo or the scaled font is unavailable.
struct DeviceFont {
  cairo_font_face_t* face = nullptr;
  cairo_matrix_t matrix{};
  TEXTMETRIC metrics{};
  unsigned long glyphs[256] = {};  // by Windows-1252 byte; 0 for none
  bool ok = false;
};

// Built on the first call and kept, failure included: if cairo cannot be loaded then, later calls
// do not try again.
const DeviceFont& Font() {
  static const DeviceFont font = [] {
    DeviceFont f;
    const CairoCalls* loaded = Cairo();
    if (!loaded) return f;  // no cairo: no device font, and no printer opens
    const CairoCalls& lib = *loaded;
    f.face = lib.cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Points become dots: 10 * 300 / 72 is about 41.7 dots.
    double size = kFontPoints * kDeviceDpi / 72.0;
    cairo_matrix_t plain, ctm;
    lib.cairo_matrix_init_scale(&plain, size, size);
    lib.cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = lib.cairo_font_options_create();
    // With hinting on, cairo could round the advances, and the stretch worked out from them would
    // be slightly off.
    lib.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    lib.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* probe = lib.cairo_scaled_font_create(f.face, &plain, &ctm, options);
    cairo_text_extents_t zero;
    lib.cairo_scaled_font_text_extents(probe, "0", &zero);
    // Only the width is stretched: a natural advance of 20 dots gives 25 / 20 = 1.25. A zero
    // advance keeps 1.0 and avoids dividing by zero.
    double stretch = zero.x_advance > 0 ? kCharWidth / zero.x_advance : 1.0;
    lib.cairo_scaled_font_destroy(probe);
    lib.cairo_matrix_init_scale(&f.matrix, size * stretch, size);
    cairo_scaled_font_t* scaled = lib.cairo_scaled_font_create(f.face, &f.matrix, &ctm, options);
    lib.cairo_font_options_destroy(options);
    // Cairo reports a failed font through the object's status and not through a null pointer, so
    // it has to be asked.
    f.ok = lib.cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS;
    cairo_font_extents_t e;
    lib.cairo_scaled_font_extents(scaled, &e);
    TEXTMETRIC& tm = f.metrics;
    // Outline fonts reserve room for their tallest accents; the cell keeps the font's proportion
    // of ascent to descent but never grows past the line.
    double cell = e.ascent + e.descent;
    // An ascent of 48 and a descent of 12 make a cell of 60, so fit is 50 / 60: the ascent becomes
    // 40, the height 50 and the descent 10.
    double fit = cell > kLineHeight ? kLineHeight / cell : 1.0;
    tm.tmAscent = static_cast<int>(std::lround(e.ascent * fit));
    // Rounding up can turn a product just above 50 into 51, hence the limit.
    tm.tmHeight = std::min(kLineHeight, static_cast<int>(std::ceil(cell * fit)));
    // Taken as the difference, so ascent and descent always add up to the height despite rounding.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(size)));
    tm.tmExternalLeading = std::max(0, kLineHeight - tm.tmHeight);
    tm.tmAveCharWidth = kCharWidth;
    tm.tmMaxCharWidth = kCharWidth;
    tm.tmWeight = FW_NORMAL;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = FF_MODERN | TMPF_VECTOR | TMPF_DEVICE;  // fixed pitch: the pitch bit clear
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = kDeviceDpi;
    tm.tmDigitizedAspectY = kDeviceDpi;
    for (int c = 0x20; c < 256; ++c) {
      char32_t cp = kernel::Cp1252ToUnicode(static_cast<unsigned char>(c));
      if (!cp) continue;
      // Windows-1252 maps to nothing beyond three UTF-8 bytes, so five with the terminator are
      // enough. The euro sign, U+20AC, becomes E2 82 AC.
      char utf8[5] = {};
      if (cp < 0x80)
        utf8[0] = static_cast<char>(cp);
      else if (cp < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | (cp >> 6));
        utf8[1] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        utf8[0] = static_cast<char>(0xE0 | (cp >> 12));
        utf8[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (cp & 0x3F));
      }
      cairo_glyph_t* glyphs = nullptr;
      int n = 0;
      // Only a character that yields exactly one glyph is entered, because Render places one glyph
      // per byte.
      if (lib.cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8, -1, &glyphs, &n, nullptr, nullptr, nullptr) ==
              CAIRO_STATUS_SUCCESS &&
          n == 1)
        f.glyphs[c] = glyphs[0].index;
      lib.cairo_glyph_free(glyphs);
    }
    lib.cairo_scaled_font_destroy(scaled);
    return f;
  }();
  return font;
}

// One TextOut-like run, still in Windows-1252. x and y give the top left of its first cell in
// dots, counted from the margins and not from the paper's edge.
struct TextItem {
  int x, y;
  COLORREF color;
  std::string text;
};
using Page = std::vector<TextItem>;

// A short write is reported to cairo, which then keeps the surface in an error state; WriteFailed
// finds it there later.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  FILE* f = static_cast<FILE*>(closure);
  return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The mask can only be read by setting it, so the second call puts it back. mkstemp makes files
// private to the user; a mask of 022 gives 0644, as for an ordinary new file.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// "Sonafile - ROCK.SFD" -> "ROCK": the part after the last " - ", without its extension.
std::string ProposedBase(const std::string& title) {
  size_t dash = title.rfind(" - ");
  std::string base = dash == std::string::npos ? title : title.substr(dash + 3);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos) base = base.substr(0, dot);
  // Characters a DOS file name cannot hold are dropped, control characters too. A title such as
  // ".SFD" has nothing left before its dot and becomes "OUTPUT".
  std::string clean;
  for (char c : base)
    if (!std::strchr("\\/:*?\"<>|", c) && static_cast<unsigned char>(c) >= 0x20) clean += c;
  return clean.empty() ? "OUTPUT" : clean;
}

// Text gathers in page_, NEWFRAME draws and empties it, and ENDDOC delivers the file. started_ is
// true only between a successful STARTDOC and the end of the job; Discard brings the device back
// to idle from any point.
class Device final : public gdi::PrinterDevice {
 public:
  Device(const DriverInfo& driver, const Settings& s, std::string port, bool information_only)
      : driver_(driver), settings_(s), port_(std::move(port)), information_only_(information_only) {
    paper_ = FindPaper(s.paper);
    if (!paper_) paper_ = &Papers().front();
    landscape_ = s.orientation == DMORIENT_LANDSCAPE;
  }
  // A context deleted in the middle of a job takes its temporary file with it.
  ~Device() override { Discard(); }

  int PageWidth() const { return landscape_ ? paper_->height : paper_->width; }
  int PageHeight() const { return landscape_ ? paper_->width : paper_->height; }

  int Caps(int index) const override {
    // Programs see only the area inside the margins; Render adds the margin back.
    int w = PageWidth() - 2 * kMarginDots, h = PageHeight() - 2 * kMarginDots;
    switch (index) {
      case TECHNOLOGY: return DT_RASPRINTER;
      case HORZRES: return w;
      case VERTRES: return h;
      // Dots to millimetres, rounded to the nearest: 3000 dots at 300 to the inch give (762000 +
      // 1500) / 3000 = 254.
      case HORZSIZE: return (w * 254 + kDeviceDpi * 5) / (kDeviceDpi * 10);
      case VERTSIZE: return (h * 254 + kDeviceDpi * 5) / (kDeviceDpi * 10);
      case LOGPIXELSX:
      case LOGPIXELSY: return kDeviceDpi;
      case BITSPIXEL:
      case PLANES: return 1;
      case NUMCOLORS: return 2;
      case ASPECTX:
      case ASPECTY: return kDeviceDpi;
      case ASPECTXY: return static_cast<int>(std::lround(kDeviceDpi * std::sqrt(2.0)));
      default: return 0;  // no raster operations: a printer context takes text
    }
  }

  const TEXTMETRIC& Metrics() const override { return Font().metrics; }
  // Every character has the same width, so the text is not looked at: 10 characters are 250 dots.
  // Render spaces glyphs by the same constant.
  int TextWidth(const char*, int count) const override { return count * kCharWidth; }

  bool Text(int x, int y, const char* text, int count, COLORREF color) override {
    if (information_only_ || count <= 0) return !information_only_;
    // The text is copied because it is drawn only at NEWFRAME, when the caller's buffer may be
    // gone. Text sent before STARTDOC is lost, as StartDoc clears the page.
    page_.push_back(TextItem{x, y, color, std::string(text, static_cast<size_t>(count))});
    return true;
  }

  int Escape(HDC dc, int escape, int count, const void* in, void*) override {
    switch (escape) {
      // The argument is the procedure itself, not a pointer to it, and null removes it. It stays
      // set across jobs.
      case SETABORTPROC: abort_proc_ = reinterpret_cast<ABORTCALLBACK>(const_cast<void*>(in)); return 1;
      case STARTDOC: return StartDoc(count, static_cast<const char*>(in));
      case NEWFRAME: return NewFrame(dc);
      case ENDDOC: return EndDoc(dc);
      case ABORTDOC:
        if (!started_) return SP_ERROR;
        Discard();
        return 1;
      default: return 0;
    }
  }

 private:
  // Settles where the output goes, opens the temporary file and puts a cairo surface on it.
  // started_ is set last, so after any failure the other escapes still see no job.
  int StartDoc(int count, const char* name) {
    if (information_only_ || started_) return SP_ERROR;
    title_.clear();
    if (name && count > 0) title_.assign(name, strnlen(name, static_cast<size_t>(count)));
    std::string dir;
    if (IsFilePort(port_.c_str())) {
      char cwd[OFS_MAXPATHNAME];
      std::string proposal = _getcwd(cwd, sizeof cwd) ? cwd : "H:";
      if (proposal.back() != '\\') proposal += '\\';
      // In C:\MUSIC, the title "Sonafile - ROCK.SFD" on the PDF driver proposes C:\MUSIC\ROCK.pdf.
      proposal += ProposedBase(title_) + "." + driver_.extension;
      int answer = IDOK;
      if (g_unasked_file.empty())
        answer = AskOutputFile(GetActiveWindow(), proposal, driver_.extension, &target_);
      else
        target_ = g_unasked_file;
      if (answer != IDOK) return answer == IDCANCEL ? SP_USERABORT : SP_ERROR;
      // The temporary file is made in the target's own directory because the rename at ENDDOC
      // works only within one file system.
      dir = std::filesystem::path(target_).parent_path().string();
    } else {
      bool known = false;
      // The queues are listed afresh for each job, so one removed since the context was opened is
      // noticed before anything is drawn.
      for (const std::string& q : ListQueues())
        if (kernel::SameName(q, port_)) known = true;
      if (!known) {
        ReportJobFailure(settings_.device, port_,
                         "The print queue " + port_ + " is not known to the print system, so nothing was printed.");
        return SP_ERROR;
      }
      const char* tmp = std::getenv("TMPDIR");
      dir = tmp && *tmp ? tmp : "/tmp";
    }
    // mkstemp writes the real name over the Xs in place, so temp_ is the file's path afterwards. A
    // target without a directory uses the current one.
    temp_ = (dir.empty() ? std::string(".") : dir) + "/.sonafile-print-XXXXXX";
    int fd = mkstemp(temp_.data());
    if (fd < 0) {
      ReportJobFailure(settings_.device, port_,
                       "The printed pages cannot be written in " + dir + ": " + std::strerror(errno) + ".");
      // No file was made, so the name is cleared and Discard has nothing to delete.
      temp_.clear();
      return SP_ERROR;
    }
    fchmod(fd, NewFileMode());
    stream_ = fdopen(fd, "wb");
    // The stream owns the descriptor only once fdopen succeeds; until then it must be closed by
    // hand.
    if (!stream_) {
      ::close(fd);
      Discard();
      return SP_ERROR;
    }
    // Cairo measures these surfaces in points: 2550 dots * 72 / 300 = 612.
    double w = PageWidth() * 72.0 / kDeviceDpi, h = PageHeight() * 72.0 / kDeviceDpi;
    surface_ = driver_.format == Format::Pdf ? lib.cairo_pdf_surface_create_for_stream(WriteToFile, stream_, w, h)
                                             : lib.cairo_ps_surface_create_for_stream(WriteToFile, stream_, w, h);
    if (lib.cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      Discard();
      return SP_ERROR;
    }
    if (driver_.format == Format::Pdf) {
      lib.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, Utf8(title_).c_str());
      lib.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Sonafile");
    } else {
      // Utf8 drops control characters, so a line break in the title cannot end this comment line
      // early.
      lib.cairo_ps_surface_dsc_comment(surface_, ("%%Title: " + Utf8(title_)).c_str());
    }
    started_ = true;
    frames_ = 0;
    page_.clear();
    pages_.clear();
    return 1;
  }

  static std::string Utf8(const std::string& cp1252) {
    std::string out;
    for (unsigned char c : cp1252) {
      char32_t cp = kernel::Cp1252ToUnicode(c);
      if (cp >= 0x20) kernel::AppendUtf8(out, cp);
    }
    return out;
  }

  // The abort procedure decides; without one the job goes on.
  bool GoOn(HDC dc) { return !abort_proc_ || abort_proc_(dc, 0) != 0; }

  // Draws one gathered page and returns false if the abort procedure stopped it, in which case the
  // page is not emitted. The page is left intact so that EndDoc can draw it again for further
  // copies.
  bool Render(HDC dc, const Page& page, bool call_abort) {
    const DeviceFont& font = Font();
    cairo_t* cr = lib.cairo_create(surface_);
    // The margin is moved in points before the scale is set; after it one unit is one dot, which
    // the item positions and the font matrix rely on.
    lib.cairo_translate(cr, kMarginDots * 72.0 / kDeviceDpi, kMarginDots * 72.0 / kDeviceDpi);
    lib.cairo_scale(cr, 72.0 / kDeviceDpi, 72.0 / kDeviceDpi);
    lib.cairo_set_font_face(cr, font.face);
    lib.cairo_set_font_matrix(cr, &font.matrix);
    // Matches the black set on the next line, so a page all in black needs no colour change.
    COLORREF color = 0;
    lib.cairo_set_source_rgb(cr, 0, 0, 0);
    std::vector<cairo_glyph_t> glyphs;
    bool go_on = true;
    int baseline = font.metrics.tmAscent;
    for (size_t i = 0; i < page.size(); ++i) {
      const TextItem& item = page[i];
      if (item.color != color) {
        color = item.color;
        lib.cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
      }
      glyphs.clear();
      for (size_t k = 0; k < item.text.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(item.text[k]);
        // Skipped characters still count in k, so the rest of the line keeps its columns: with x
        // at 100, the third character stands at 100 + 2 * 25 = 150.
        if (c == ' ' || !font.glyphs[c]) continue;
        glyphs.push_back(cairo_glyph_t{font.glyphs[c],
                                       static_cast<double>(item.x) + static_cast<double>(k) * kCharWidth,
                                       static_cast<double>(item.y + baseline)});
      }
      if (!glyphs.empty()) lib.cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      // The program's abort dialog stays alive while a long page goes out.
      if (call_abort && (i + 1) % 256 == 0 && !GoOn(dc)) {
        go_on = false;
        break;
      }
    }
    lib.cairo_destroy(cr);
    if (go_on) lib.cairo_surface_show_page(surface_);
    return go_on;
  }

  bool WriteFailed() {
    return lib.cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || (stream_ && std::ferror(stream_));
  }

  // Ends a page: asks the abort procedure, draws what Text gathered, checks the output and asks
  // again. Any failure or refusal drops the whole job, not just this page.
  int NewFrame(HDC dc) {
    if (!started_) return SP_ERROR;
    ++frames_;
    if (!GoOn(dc)) return Abort();
    if (g_pause_page && frames_ == g_pause_page) {
      // Clears an earlier resume so that it cannot release this pause. The loop then runs on
      // messages, which keeps the windows alive while the job is held.
      g_resume = false;
      while (!g_resume) {
        WaitMessage();
        if (!GoOn(dc)) return Abort();
        // Whatever the abort procedure left (or all of it, without one) is dispatched here.
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
      }
    }
    if (!Render(dc, page_, true)) return Abort();
    if (WriteFailed()) {
      std::string why = std::strerror(errno);
      ReportJobFailure(settings_.device, port_, "The printed pages could not be written: " + why + ".");
      Discard();
      return SP_OUTOFDISK;
    }
    // Pages are kept only if they must be repeated. A moved-from vector has no promised content,
    // so page_ is cleared in either case.
    if (CopiesInFile() > 1) pages_.push_back(std::move(page_));
    page_.clear();
    return GoOn(dc) ? 1 : Abort();
  }

  int Abort() {
    Discard();
    return SP_APPABORT;
  }

  // A file takes its copies as repeated pages; a print queue is told how many to print.
  int CopiesInFile() const { return IsFilePort(port_.c_str()) ? settings_.copies : 1; }

  // Completes the output and hands it over. Only pages ended by NEWFRAME are in it; text gathered
  // since the last one is not printed.
  int EndDoc(HDC dc) {
    if (!started_) return SP_ERROR;
    // The first copy went out as the pages arrived, so counting starts at 2. Copies come as whole
    // sets: pages 1, 2, then 1, 2 again.
    for (int copy = 2; copy <= CopiesInFile(); ++copy)
      for (const Page& p : pages_)
        if (!Render(dc, p, true)) return Abort();
    // Finishing writes the document's end through the stream, so it must come before the error
    // check and the flush.
    lib.cairo_surface_finish(surface_);
    bool ok = !WriteFailed();
    int err = errno;
    lib.cairo_surface_destroy(surface_);
    surface_ = nullptr;
    ok = std::fflush(stream_) == 0 && ok;
    // The data is forced to disk before the rename, so that the user's file name does not come to
    // stand for contents still unwritten.
    if (ok && fsync(fileno(stream_)) != 0) ok = false;
    if (!ok) err = errno;
    // fclose stands first in the condition so that it runs even after an earlier failure; the
    // pointer is then cleared to keep Discard from closing it twice.
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (!ok) {
      ReportJobFailure(settings_.device, port_,
                       std::string("The printed pages could not be written: ") + std::strerror(err) + ".");
      Discard();
      return SP_ERROR;
    }
    if (IsFilePort(port_.c_str())) {
      if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ReportJobFailure(settings_.device, port_,
                         "The file " + target_ + " could not be written: " + std::strerror(errno) + ".");
        Discard();
        return SP_ERROR;
      }
      temp_.clear();
    } else {
      std::string error;
      // RunCommand waits for lp to end, so the file is deleted only after that, whether or not the
      // job was taken.
      bool submitted = SubmitToQueue(port_, temp_, title_, settings_.copies, *paper_, &error);
      ::unlink(temp_.c_str());
      temp_.clear();
      if (!submitted) {
        ReportJobFailure(settings_.device, port_, "The print queue " + port_ + " did not take the job: " + error);
        Discard();
        return SP_ERROR;
      }
    }
    started_ = false;
    pages_.clear();
    return 1;
  }

  // Drops the job and whatever it wrote.
  void Discard() {
    if (surface_) {
      // Finishing would write the rest of the document; the stream goes with the file.
      lib.cairo_surface_destroy(surface_);
      surface_ = nullptr;
    }
    if (stream_) {
      std::fclose(stream_);
      stream_ = nullptr;
    }
    if (!temp_.empty()) {
      ::unlink(temp_.c_str());
      temp_.clear();
    }
    started_ = false;
    page_.clear();
    pages_.clear();
  }

  // Kept by reference, so the DriverInfo must outlive the device; the drivers' own are static.
  const DriverInfo& driver_;
  Settings settings_;
  std::string port_;
  bool information_only_;
  const Paper* paper_ = nullptr;
  bool landscape_ = false;

  ABORTCALLBACK abort_proc_ = nullptr;
  bool started_ = false;
  int frames_ = 0;
  std::string title_;
  std::string target_;  // FILE: the user's file
  std::string temp_;
  FILE* stream_ = nullptr;
  // A device is made only once the device font is, so cairo is loaded by then.
  const CairoCalls& lib = *Cairo();
  cairo_surface_t* surface_ = nullptr;
  Page page_;
  std::vector<Page> pages_;  // kept for the further copies of a file
};

}  // namespace

std::unique_ptr<gdi::PrinterDevice> OpenDevice(const DriverInfo& driver, const Settings& s, const std::string& port,
                                               bool information_only) {
  // This check has to come first: it loads cairo, whose call table the constructor dereferences
  // without a test.
  if (!Font().ok) return nullptr;
  return std::make_unique<Device>(driver, s, port, information_only);
}

// The message box is modal, so the escape that failed returns to the program only after the user
// has answered.
void ReportJobFailure(const std::string& device, const std::string& port, const std::string& text) {
  std::string caption = device + " on " + port;
  MessageBox(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace printing

namespace platform::testing {
// Pages count from 1 within each job, as frames_ does, and 0 turns the pause off.
void PausePrintingAtPage(int page) {
  printing::g_pause_page = page;
  printing::g_resume = false;
}
void ResumePrinting() { printing::g_resume = true; }
void PrintToFileWithoutAsking(const std::string& host_path) { printing::g_unasked_file = host_path; }
}  // namespace platform::testing
