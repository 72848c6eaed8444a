// The platform's two printer drivers as libraries: PDFDRV, which offers ExtDeviceMode, and PSDRV,
// which offers only the older DeviceMode and keeps its settings in the port's environment. Both
// make their printer contexts through the same device (print_job.cpp).
#include "bwcc/bwcc_internal.h"
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"
#include "printing/printing_internal.h"
#include "user/user_internal.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <map>

namespace printing {

namespace {

// The version number is written into each DEVMODE and compared when an environment is read back.
// The last value, keeps_environment, makes DefaultSettings and SaveDefaults use the port's
// environment as well as WIN.INI.
const DriverInfo kPdf{"PDFDRV", Format::Pdf, 0x0100, "pdf", false};
const DriverInfo kPostScript{"PSDRV", Format::PostScript, 0x0100, "ps", true};

const char* OrientationName(short o) { return o == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait"; }

// Names the WIN.INI section of one device on one port, such as "PDF Printer,FILE:". Reading and
// saving both build it here, so they cannot drift apart.
std::string ProfileSection(const std::string& device, const char* port) { return device + "," + (port ? port : ""); }

void Cut(std::string* s, size_t n) {
  if (s->size() > n) s->resize(n);
}

}  // namespace

// Sizes are in dots at 300 to the inch: Letter is 2550 / 300 = 8.5 inches wide. The names also
// serve as WIN.INI values and as lp's media names. The list is static, so pointers from FindPaper
// stay valid.
const std::vector<Paper>& Papers() {
  static const std::vector<Paper> papers = {
      {DMPAPER_A4, "A4", 2480, 3508},
      {DMPAPER_LETTER, "Letter", 2550, 3300},
      {DMPAPER_LEGAL, "Legal", 2550, 4200},
  };
  return papers;
}

const Paper* FindPaper(short id) {
  for (const Paper& p : Papers())
    if (p.id == id) return &p;
  return nullptr;
}

// Reads the user's paper category without changing the process's own locale. Only 216 x 279 and
// 216 x 356 mm are told apart; other sizes, or a locale that cannot be opened, give A4.
short LocalePaper() {
  short paper = DMPAPER_A4;
  locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (loc) {
    // glibc hands the paper's size in millimetres as the pointer's value.
    auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    if (width == 216 && height == 279)
      paper = DMPAPER_LETTER;
    else if (width == 216 && height == 356)
      paper = DMPAPER_LEGAL;
    freelocale(loc);
  }
  return paper;
}

// Takes over only the fields flagged in dmFields, and of those only values in range: a dmCopies of
// 0 leaves s->copies as it was. False means no structure or one too short, never a bad field.
bool MergeDevMode(const DEVMODE* in, Settings* s) {
  if (!in || in->dmSize < sizeof(DEVMODE)) return false;
  DWORD fields = in->dmFields;
  short paper = in->dmPaperSize, orientation = in->dmOrientation, copies = in->dmCopies;
  if ((fields & DM_PAPERSIZE) && FindPaper(paper)) s->paper = paper;
  if ((fields & DM_ORIENTATION) && (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE))
    s->orientation = orientation;
  if ((fields & DM_COPIES) && copies >= 1 && copies <= kMaxCopies) s->copies = copies;
  return true;
}

void WriteDevMode(const DriverInfo& driver, const Settings& s, DEVMODE* out) {
  DEVMODE dm;
  // Clearing the whole structure gives fields not set below a defined value, since SaveDefaults
  // stores its raw bytes.
  std::memset(&dm, 0, sizeof dm);
  lstrcpyn(dm.dmDeviceName, s.device.c_str(), CCHDEVICENAME);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmDriverVersion = driver.version;
  dm.dmSize = sizeof(DEVMODE);
  dm.dmDriverExtra = 0;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  dm.dmOrientation = s.orientation;
  dm.dmPaperSize = s.paper;
  dm.dmCopies = s.copies;
  std::memcpy(out, &dm, sizeof dm);
}

// Builds the settings in layers, each overriding the one before: the locale's paper, then WIN.INI,
// then the port's environment for a driver that keeps one. An unusable value at one layer leaves
// the earlier choice standing.
Settings DefaultSettings(const DriverInfo& driver, const char* device, const char* port) {
  Settings s;
  s.device = device ? device : "";
  // A DEVMODE holds at most CCHDEVICENAME - 1 characters of the name, so a longer one would not
  // match its own saved environment below.
  Cut(&s.device, CCHDEVICENAME - 1);
  s.paper = LocalePaper();
  std::string section = ProfileSection(s.device, port);
  char value[32];
  GetProfileString(section.c_str(), "Paper", "", value, sizeof value);
  for (const Paper& p : Papers())
    if (kernel::SameName(value, p.name)) s.paper = p.id;
  GetProfileString(section.c_str(), "Orientation", "", value, sizeof value);
  if (kernel::SameName(value, "Landscape")) s.orientation = DMORIENT_LANDSCAPE;
  UINT copies = GetProfileInt(section.c_str(), "Copies", 1);
  // The value is unsigned here, so a negative entry becomes a huge number and fails the upper
  // bound.
  if (copies >= 1 && copies <= static_cast<UINT>(kMaxCopies)) s.copies = static_cast<short>(copies);
  if (driver.keeps_environment && port) {
    DEVMODE env;
    // A port has one environment whichever device wrote it, so size, device name and driver
    // version must all match before it is believed. The name is measured with a limit because
    // stored bytes need not contain a terminator.
    if (GetEnvironment(port, &env, sizeof env) == static_cast<int>(sizeof env) &&
        kernel::SameName(std::string_view(env.dmDeviceName, strnlen(env.dmDeviceName, CCHDEVICENAME)), s.device) &&
        env.dmDriverVersion == driver.version)
      MergeDevMode(&env, &s);
  }
  return s;
}

// Writes what DefaultSettings reads back, under the same section and key names. The broadcast sits
// in a destructor, so it goes out on return, after the environment is stored too.
void SaveDefaults(const DriverInfo& driver, const Settings& s, const char* port) {
  std::string section = ProfileSection(s.device, port);
  struct Told {
    std::string section;
    ~Told() { SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section.c_str())); }
  } told{section};  // every window hears that WIN.INI changed, once it has
  const Paper* paper = FindPaper(s.paper);
  WriteProfileString(section.c_str(), "Paper", paper ? paper->name : "A4");
  WriteProfileString(section.c_str(), "Orientation", OrientationName(s.orientation));
  // Room for any short: "-32768" and its terminator take seven bytes.
  char copies[8];
  wsprintf(copies, "%d", s.copies);
  WriteProfileString(section.c_str(), "Copies", copies);
  if (driver.keeps_environment) {
    DEVMODE dm;
    WriteDevMode(driver, s, &dm);
    SetEnvironment(port, &dm, sizeof dm);
  }
}

namespace {

std::string SetupCaption(const Settings& s, const char* port) { return s.device + " on " + (port ? port : ""); }

// Applies the mode bits in a fixed order: stored defaults, the caller's DEVMODE, the dialog, then
// output and saving. The input is merged before out is written, so both may be the same buffer.
int ExtDeviceModeFor(const DriverInfo& driver, HWND window, HMODULE module, DEVMODE* out, LPSTR device, LPSTR port,
                     DEVMODE* in, WORD mode) {
  // A size query is answered before the arguments are checked, so device and port may be null for
  // it.
  if (mode == 0) return static_cast<int>(sizeof(DEVMODE));
  if (!device || !*device || !port) return -1;
  Settings s = DefaultSettings(driver, device, port);
  if ((mode & DM_IN_BUFFER) && in && !MergeDevMode(in, &s)) return -1;
  if (mode & DM_IN_PROMPT) {
    int answer = RunSetupDialog(window, module, SetupCaption(s, port).c_str(), &s);
    // Leaving on any answer but IDOK keeps the caller's buffer and the stored defaults untouched.
    if (answer != IDOK) return answer;
  }
  if ((mode & DM_OUT_BUFFER) && out) WriteDevMode(driver, s, out);
  if (mode & DM_UPDATE) {
    SaveDefaults(driver, s, port);
    SendMessage(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(device));
  }
  return IDOK;
}

// Has the signature programs call through the library's entry; the seventh argument is not used.
int PdfExtDeviceMode(HWND window, HMODULE module, DEVMODE* out, LPSTR device, LPSTR port, DEVMODE* in, LPSTR,
                     WORD mode) {
  return ExtDeviceModeFor(kPdf, window, module, out, device, port, in, mode);
}

// The older entry: the driver's dialog, whose settings become the defaults of the device on
// that port, and every top-level window hears of it.
int PsDeviceMode(HWND window, HMODULE module, LPSTR device, LPSTR port) {
  if (!device || !*device || !port) return -1;
  Settings s = DefaultSettings(kPostScript, device, port);
  int answer = RunSetupDialog(window, module, SetupCaption(s, port).c_str(), &s);
  if (answer != IDOK) return answer;
  SaveDefaults(kPostScript, s, port);
  SendMessage(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(device));
  return IDOK;
}

// Holds nothing but a reference to its DriverInfo, so one static object can open any number of
// devices; the state of a job lives in the device.
class Driver final : public gdi::PrinterDriver {
 public:
  explicit Driver(const DriverInfo& info) : info_(info) {}
  std::unique_ptr<gdi::PrinterDevice> Open(const char* device, const char* port, const void* settings,
                                           bool information_only) const override {
    if (!device || !*device || !port || !*port) return nullptr;
    // Only a file and the system's queues are ports here; the null port prints nowhere.
    char null_port[25];
    GetProfileString("windows", "NullPort", "", null_port, sizeof null_port);
    // IsQueueName looks only at the form of the name: "LPT1:" is refused for its colon, but a
    // well-formed name of no real queue passes and is caught at STARTDOC.
    if (!IsFilePort(port) && (!IsQueueName(port) || kernel::SameName(port, null_port))) return nullptr;
    Settings s = DefaultSettings(info_, device, port);
    if (settings && !MergeDevMode(static_cast<const DEVMODE*>(settings), &s)) return nullptr;
    return OpenDevice(info_, s, port, information_only);
  }

 private:
  const DriverInfo& info_;
};

const Driver kPdfDevice(kPdf);
const Driver kPostScriptDevice(kPostScript);

const kernel::LibraryEntry kPdfEntries[] = {
    {ORD_EXTDEVICEMODE, "ExtDeviceMode", reinterpret_cast<FARPROC>(&PdfExtDeviceMode)},
};
const kernel::LibraryEntry kPostScriptEntries[] = {
    {ORD_DEVICEMODE, "DeviceMode", reinterpret_cast<FARPROC>(&PsDeviceMode)},
};
// The libraries are registered by address, so they and the tables they point to have static
// storage.
const kernel::BuiltinLibrary kPdfLibrary{"PDFDRV", kPdfEntries, 1, &kPdfDevice};
const kernel::BuiltinLibrary kPostScriptLibrary{"PSDRV", kPostScriptEntries, 1, &kPostScriptDevice};

// Environments: kept in memory for the platform's run, by port without regard to case.
struct Environments {
  std::map<std::string, std::vector<unsigned char>> by_port;
};
Environments& Envs() {
  static Environments e;
  return e;
}
// Gives "lpt1:" and "LPT1:" one key. The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string PortKey(const char* port) {
  std::string k = port ? port : "";
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

}  // namespace

}  // namespace printing

// Returns 0 for an unknown port, the stored size when buffer is null, and otherwise the bytes
// copied. A small buffer gets a cut copy: 20 bytes of room for 68 stored gives 20.
int GetEnvironment(LPCSTR port, void* buffer, WORD size) {
  auto& e = printing::Envs();
  auto it = e.by_port.find(printing::PortKey(port));
  if (it == e.by_port.end()) return 0;
  if (!buffer) return static_cast<int>(it->second.size());
  size_t n = std::min(it->second.size(), static_cast<size_t>(size));
  std::memcpy(buffer, it->second.data(), n);
  return static_cast<int>(n);
}

// Replaces the port's whole environment and returns the count. A count of 0 deletes it, and bad
// arguments give -1 with nothing changed.
int SetEnvironment(LPCSTR port, const void* data, WORD count) {
  if (!port || (count && !data)) return -1;
  auto& e = printing::Envs();
  if (count == 0) {
    e.by_port.erase(printing::PortKey(port));
    return 0;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  e.by_port[printing::PortKey(port)].assign(bytes, bytes + count);
  return count;
}

namespace printing {

// The drivers are there from the window manager's first start; WIN.INI, when it has to be made,
// lists them with the system's print queues. Environments last until the platform is reset.
void Install() {
  bwcc::Install();  // the drivers' dialogs have its face
  // A static's initializer runs once, so repeated calls to Install add the two hooks only once.
  static const bool installed = [] {
    user::OnInitialize([] {
      kernel::RegisterBuiltinLibrary(&kPdfLibrary);
      kernel::RegisterBuiltinLibrary(&kPostScriptLibrary);
      // The function itself is handed over, not its result, so registering it starts no lpstat.
      kernel::SetFreshWinIniSource(FreshWinIni);
    });
    user::OnReset([] {
      auto& e = Envs();
      e.by_port.clear();
    });
    return true;
  }();
  (void)installed;
}

}  // namespace printing
