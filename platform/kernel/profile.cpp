// Profile (INI) files: read whole on every call, changed line by line, and written back whole
// through a temporary file, so that a reader never meets half a file.
#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"
#include "win16_kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kernel {
namespace {

const char kWinIni[] = "WIN.INI";

// What WIN.INI holds on a fresh system: the platform's own printers, both on the file port.
const char kFreshWinIni[] =
    "[windows]\n"
    "device=PDF Printer,PDFDRV,FILE:\n"
    "NullPort=None\n"
    "\n"
    "[devices]\n"
    "PDF Printer=PDFDRV,FILE:\n"
    "PostScript Printer=PSDRV,FILE:\n"
    "\n"
    "[PrinterPorts]\n"
    "PDF Printer=PDFDRV,FILE:,15,45\n"
    "PostScript Printer=PSDRV,FILE:,15,45\n"
    "\n"
    "[ports]\n"
    "FILE:=\n";

std::string (*g_fresh_win_ini)() = nullptr;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

bool SectionLine(const std::string& line, std::string* name) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  size_t close = t.find(']');
  *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

bool KeyLine(const std::string& line, std::string* key, std::string* value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  if (value) *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

struct Ini {
  std::vector<std::string> lines;
  bool crlf = false;

  // [begin, end): the header line of the first section of that name and the lines up to the next.
  // Names are compared without the blanks at their ends, as lines are read: a name given with
  // blanks finds the entry it writes.
  bool Find(const char* section, size_t* begin, size_t* end) const {
    const std::string wanted = Trim(section);
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!SectionLine(lines[i], &name) || !SameName(name, wanted.c_str())) continue;
      size_t j = i + 1;
      while (j < lines.size() && !SectionLine(lines[j], &name)) ++j;
      *begin = i;
      *end = j;
      return true;
    }
    return false;
  }

  // The line of a key within a section, or npos.
  size_t FindKey(size_t begin, size_t end, const char* key, std::string* value) const {
    const std::string wanted = Trim(key);
    std::string k, v;
    for (size_t i = begin + 1; i < end; ++i)
      if (KeyLine(lines[i], &k, &v) && SameName(k, wanted.c_str())) {
        if (value) *value = v;
        return i;
      }
    return std::string::npos;
  }

  std::string Text() const {
    std::string out;
    for (const std::string& l : lines) out += l + (crlf ? "\r\n" : "\n");
    return out;
  }
};

// Profile files are small; one larger than this is no profile file and is not read into memory.
constexpr off_t kMaxProfileBytes = 4 << 20;

enum class ReadResult { Read, Missing, Unreadable };

// The whole text of a profile file. Only a plain file is read: a folder, a pipe (which would
// block for ever), a device, a file the user may not read or one far too large is unreadable.
ReadResult ReadWhole(const std::string& path, std::string* text) {
  text->clear();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxProfileBytes) {
    ::close(fd);
    return ReadResult::Unreadable;
  }
  text->reserve(static_cast<size_t>(st.st_size));
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text->size() + static_cast<size_t>(std::max<ssize_t>(n, 0)) > static_cast<size_t>(kMaxProfileBytes)) {
      ::close(fd);
      text->clear();
      return ReadResult::Unreadable;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Read;
}

Ini Parse(const std::string& text) {
  Ini ini;
  ini.crlf = text.find("\r\n") != std::string::npos;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    std::string line = text.substr(i, j - i);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines.push_back(line);
    i = j + 1;
  }
  return ini;
}

// The file replaced whole, links followed to the real file: a failure leaves the old file.
bool WriteAtomically(const std::string& path, const std::string& text) {
  Replacement replacement;
  WORD error = 0;
  if (!replacement.Begin(path, &error)) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(replacement.fd(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return replacement.Commit(nullptr, &error);
}

bool IsBareName(const char* file) { return !std::strpbrk(file, "\\/:"); }

// The host path of a profile file; empty when the name cannot be resolved.
std::string ProfilePath(const char* file) {
  if (!file || !*file) return std::string();
  if (IsBareName(file)) {
    std::string path = FindInDirectory(WindowsDirectory(), file);
    if (SameName(file, kWinIni)) {
      struct stat st;
      if (lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        WriteAtomically(path, g_fresh_win_ini ? g_fresh_win_ini() : kFreshWinIni);
    }
    return path;
  }
  ResolvedPath rp;
  WORD error = ResolveDosPath(file, &rp);
  return error == kDosOk ? rp.host : std::string();
}

// A file that cannot be read reads as empty, so that every caller's defaults apply.
Ini Load(const std::string& path) {
  std::string text;
  if (ReadWhole(path, &text) != ReadResult::Read) return Ini{};
  return Parse(text);
}

// Copies `text` into the buffer, cut to fit; the count stored without the terminating zero.
int CopyCut(const std::string& text, char* buffer, int size) {
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

// Names, each ended by a zero, and one zero more. When they do not fit, the last name is cut,
// two zeros end the buffer and the result is size - 2, as the old call told a caller so.
int CopyList(const std::vector<std::string>& names, char* buffer, int size) {
  std::string list;
  for (const std::string& n : names) {
    list += n;
    list += '\0';
  }
  if (list.size() + 1 <= static_cast<size_t>(size)) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = 0;
    if (list.empty() && size > 1) buffer[1] = 0;
    return static_cast<int>(list.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, list.data(), static_cast<size_t>(size - 2));
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

std::string UnQuote(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

void SetFreshWinIniSource(std::string (*source)()) { g_fresh_win_ini = source; }

std::string WindowsDirectory() {
  std::string dir;
  const char* env = std::getenv("SONAFILE_WINDIR");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (env && *env)
    dir = env;
  else if (xdg && *xdg == '/')
    dir = std::string(xdg) + "/sonafile";
  else
    dir = std::string(home && *home ? home : "/") + "/.config/sonafile";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace kernel

namespace {

int ReadProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
  std::string path = kernel::ProfilePath(file);
  kernel::Ini ini = path.empty() ? kernel::Ini{} : kernel::Load(path);
  std::string fallback = def ? def : "";
  if (!section) {
    std::vector<std::string> names;
    std::string name;
    for (const std::string& l : ini.lines)
      if (kernel::SectionLine(l, &name)) names.push_back(name);
    return kernel::CopyList(names, buffer, size);
  }
  size_t begin = 0, end = 0;
  bool found = ini.Find(section, &begin, &end);
  if (!key) {
    if (!found) return kernel::CopyList({fallback}, buffer, size);
    std::vector<std::string> names;
    std::string k;
    for (size_t i = begin + 1; i < end; ++i)
      if (kernel::KeyLine(ini.lines[i], &k, nullptr)) names.push_back(k);
    return kernel::CopyList(names, buffer, size);
  }
  std::string value;
  if (found && ini.FindKey(begin, end, key, &value) != std::string::npos)
    return kernel::CopyCut(kernel::UnQuote(value), buffer, size);
  return kernel::CopyCut(fallback, buffer, size);
}

UINT ReadProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
  std::string path = kernel::ProfilePath(file);
  if (path.empty()) return static_cast<UINT>(def);
  kernel::Ini ini = kernel::Load(path);
  size_t begin = 0, end = 0;
  std::string value;
  if (!ini.Find(section, &begin, &end) || ini.FindKey(begin, end, key, &value) == std::string::npos)
    return static_cast<UINT>(def);
  // The leading digits count; a value that does not start with one reads as 0.
  UINT n = 0;
  for (char c : kernel::UnQuote(value)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<UINT>(c - '0');
  }
  return n;
}

BOOL WriteProfileEntry(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  // Nothing given may start a line of its own or break the line it is on.
  if (kernel::HasLineBreak(section) || kernel::HasLineBreak(key) || kernel::HasLineBreak(value)) return FALSE;
  if (std::strchr(section, ']')) return FALSE;
  if (key) {
    std::string k = kernel::Trim(key);
    if (k.empty() || std::strchr(key, '=') || k[0] == '[' || k[0] == ';') return FALSE;
  }
  std::string path = kernel::ProfilePath(file);
  if (path.empty()) return FALSE;
  std::string before;
  kernel::ReadResult read = kernel::ReadWhole(path, &before);
  // A file that is there but cannot be read is never replaced by one holding only this entry.
  if (read == kernel::ReadResult::Unreadable) return FALSE;
  bool existed = read == kernel::ReadResult::Read;
  kernel::Ini ini = kernel::Parse(before);

  size_t begin = 0, end = 0;
  bool found = ini.Find(section, &begin, &end);
  if (!key) {
    if (!found) return TRUE;
    ini.lines.erase(ini.lines.begin() + static_cast<long>(begin), ini.lines.begin() + static_cast<long>(end));
    // The blank line that set off a last section goes with it.
    if (begin == ini.lines.size())
      while (!ini.lines.empty() && kernel::Trim(ini.lines.back()).empty()) ini.lines.pop_back();
  } else if (!value) {
    if (!found) return TRUE;
    size_t line = ini.FindKey(begin, end, key, nullptr);
    if (line == std::string::npos) return TRUE;
    ini.lines.erase(ini.lines.begin() + static_cast<long>(line));
  } else {
    std::string entry = std::string(key) + "=" + value;
    if (!found) {
      if (!ini.lines.empty() && !kernel::Trim(ini.lines.back()).empty()) ini.lines.push_back("");
      ini.lines.push_back("[" + std::string(section) + "]");
      ini.lines.push_back(entry);
    } else {
      size_t line = ini.FindKey(begin, end, key, nullptr);
      if (line != std::string::npos) {
        ini.lines[line] = entry;
      } else {
        size_t at = end;  // after the section's last line that is not blank
        while (at > begin + 1 && kernel::Trim(ini.lines[at - 1]).empty()) --at;
        ini.lines.insert(ini.lines.begin() + static_cast<long>(at), entry);
      }
    }
  }
  std::string after = ini.Text();
  if (existed && after == before) return TRUE;
  return kernel::WriteAtomically(path, after);
}

}  // namespace

// No exception leaves these calls (a failing allocation included): a file that cannot be read
// reads as empty, and a write that cannot be made is a FALSE the caller sees.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file) {
  if (!buffer || size <= 0) return 0;
  try {
    return ReadProfileString(section, key, def, buffer, size, file);
  } catch (...) {
    // The default, copied without taking memory; a list of names is empty.
    int n = 0;
    if (section && key && def)
      while (n < size - 1 && def[n]) ++n;
    if (n) std::memcpy(buffer, def, static_cast<size_t>(n));
    buffer[n] = 0;
    if (n == 0 && size > 1) buffer[1] = 0;
    return n;
  }
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
  if (!section || !key) return static_cast<UINT>(def);
  try {
    return ReadProfileInt(section, key, def, file);
  } catch (...) {
    return static_cast<UINT>(def);
  }
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return key || value ? FALSE : TRUE;  // all three null: nothing is cached to flush
  try {
    return WriteProfileEntry(section, key, value, file);
  } catch (...) {
    return FALSE;
  }
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, def, buffer, size, kernel::kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
  return GetPrivateProfileInt(section, key, def, kernel::kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kernel::kWinIni);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  std::string dos;
  try {
    dos = kernel::HostPathToDos(kernel::WindowsDirectory());
  } catch (...) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  if (!buffer || dos.size() + 1 > size) return static_cast<UINT>(dos.size() + 1);  // the size needed
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return static_cast<UINT>(dos.size());
}
