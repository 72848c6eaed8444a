// Inside the printing layer: the platform's two printer drivers (PDF and PostScript, drawn with
// cairo), their settings and dialogs, the ports they print to (a file, or a print queue of the
// system through lp) and the job a printer context runs.
#pragma once
#include "gdi/printer_device.h"
#include "win16.h"

#include <memory>
#include <string>
#include <vector>

namespace printing {

// Has every start of the window manager make the two drivers known to LoadLibrary and CreateDC,
// and give a WIN.INI made afresh its printer lines; every reset forgets the ports' environments.
// Once is enough; later calls change nothing.
void Install();

enum class Format { Pdf, PostScript };

// What a driver is: its module name, the output it makes, how its settings reach it.
struct DriverInfo {
  const char* module;  // "PDFDRV"
  Format format;
  WORD version;            // dmDriverVersion of its DEVMODE
  const char* extension;   // of the files it writes: "pdf"
  bool keeps_environment;  // DeviceMode only: its settings live in the port's environment
};

// The settings a driver works with; a DEVMODE carries them between driver and program.
struct Settings {
  std::string device;
  short paper = DMPAPER_A4;
  short orientation = DMORIENT_PORTRAIT;
  short copies = 1;
};
constexpr short kMaxCopies = 99;

// The papers the drivers know, in 1/300 inch; the printable area keeps a quarter inch from every
// edge.
struct Paper {
  short id;
  const char* name;  // as the dialog and the print queue's media option say it
  int width, height;
};
constexpr int kDeviceDpi = 300;
constexpr int kMarginDots = 75;
const std::vector<Paper>& Papers();
const Paper* FindPaper(short id);

// The paper of the user's locale (Letter where that is the custom, else A4).
short LocalePaper();
// A driver's settings for a device on a port when nothing is handed in: the port's environment
// (a DeviceMode driver's), then the profile section "[device,port]", then the locale's paper.
Settings DefaultSettings(const DriverInfo& driver, const char* device, const char* port);
// Takes what a DEVMODE sets (fields it flags, each only when valid). False when it is not a
// DEVMODE at all.
bool MergeDevMode(const DEVMODE* in, Settings* s);
void WriteDevMode(const DriverInfo& driver, const Settings& s, DEVMODE* out);
// Keeps the settings as the defaults of device on port: the profile section and, for a
// DeviceMode driver, the port's environment.
void SaveDefaults(const DriverInfo& driver, const Settings& s, const char* port);

// ---- Dialogs (driver_dialogs.cpp) ----
// The driver's setup dialog over owner: IDOK with *s changed, IDCANCEL, or -1 when it could not
// be made.
int RunSetupDialog(HWND owner, HINSTANCE module, const char* caption, Settings* s);
// Asks for the file a job on FILE: writes, proposing `proposal`: IDOK with the host path in
// *host_path, IDCANCEL, or -1. The replace question comes before an existing file is accepted.
int AskOutputFile(HWND owner, const std::string& proposal, const char* extension, std::string* host_path);

// ---- Ports (print_queues.cpp) ----
bool IsFilePort(const char* port);
// A name the print system could have for a queue: no ':' at its end, nothing a profile line or a
// list line would misread.
bool IsQueueName(const std::string& name);
// The system's print queues (lpstat), in its order; empty without a print system.
std::vector<std::string> ListQueues();
std::string DefaultQueue();  // the system's default queue, empty when none
// Gives a finished file to a queue (lp); false with the reason in *error.
bool SubmitToQueue(const std::string& queue, const std::string& host_file, const std::string& title, int copies,
                   const Paper& paper, std::string* error);
// What WIN.INI holds on a fresh system: both drivers on FILE: and on every queue.
std::string FreshWinIni();

// Runs a program with an argument list (never a shell), its standard input empty; the exit code,
// or -1 when it could not be started or outlived timeout_ms (it is then killed).
int RunCommand(const std::vector<std::string>& argv, int timeout_ms, std::string* out, std::string* err);

// ---- The device side of a printer context (print_job.cpp) ----
std::unique_ptr<gdi::PrinterDevice> OpenDevice(const DriverInfo& driver, const Settings& s, const std::string& port,
                                               bool information_only);

// The platform's message about a failed job, over the active window.
void ReportJobFailure(const std::string& device, const std::string& port, const std::string& text);

}  // namespace printing
