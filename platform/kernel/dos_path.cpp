// DOS-form names over the host file system: drive C: is the host root, H: the home directory.
// A folder too deep for a DOS path gets a drive of its own (D:, E:, ...) when a file in it is
// named on the command line, so that the program can still open and save it.
// The current drive and a current directory per drive are kept here, apart from the process's
// own directory, so that the program's directory changes touch nothing else in the process.
#include "kernel/ansi_chars.h"
#include "kernel/codepage.h"
#include "kernel/kernel_internal.h"
#include "kernel/kernel_state.h"
#include "platform_runtime.h"
#include "win16_kernel.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace kernel {
namespace {

struct Directories {
  bool known = false;
  char drive = 'C';
  std::map<char, std::vector<std::string>> dir;  // DOS components below each drive's root
  std::map<char, std::string> extra;             // a deep folder's drive: its host path
  std::vector<std::string>& of(char d) { return dir[d]; }
  bool valid(char d) const { return d == 'C' || d == 'H' || extra.count(d) != 0; }
};

Directories& dirs() {
  static Directories d;
  return d;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  std::string h;
  if (home && *home) {
    h = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    h = pw->pw_dir;
  } else {
    h = "/";
  }
  h = std::filesystem::path(h).lexically_normal().string();
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return h;
}

std::string ProcessDirectory() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  return ec ? std::string("/") : cwd;
}

// The Windows-1252 byte of each character of a host name, -1 for one that it lacks (or for a
// byte that is not UTF-8).
std::vector<int> HostChars(const std::string& host) {
  std::vector<int> out;
  for (size_t i = 0; i < host.size();) {
    unsigned char c = static_cast<unsigned char>(host[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > host.size()) len = 1;
    std::string one;
    bool mapped = HostNameToDos(host.substr(i, len), &one) && one.size() == 1;
    out.push_back(mapped ? static_cast<unsigned char>(one[0]) : -1);
    i += len;
  }
  return out;
}

std::string ShownName(const std::string& host) {
  std::string out;
  for (int b : HostChars(host)) out += b >= 0x20 ? static_cast<char>(b) : '?';
  return out;
}

// The DOS names of the components of `rel`, a path below the host folder `root`: each as the
// folder that holds it lists it, an alias where its own name cannot be a DOS name.
std::vector<std::string> SplitHost(const std::string& root, const std::string& rel) {
  std::vector<std::string> parts;
  std::string folder = root;
  size_t i = 0;
  while (i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    if (j > i) {
      std::string host = rel.substr(i, j - i);
      std::string dos;
      // A name that is not there and has no DOS form is only ever shown (in a message that
      // it cannot be opened): a '?' stands for each character Windows-1252 lacks.
      if (!DosNameOf(folder.empty() ? "/" : folder, host, &dos)) dos = ShownName(host);
      parts.push_back(dos);
      folder += "/" + host;
    }
    i = j + 1;
  }
  return parts;
}

// Drive and components of an absolute, normal host path.
void HostToDrive(const std::string& absolute, char* drive, std::vector<std::string>* parts) {
  std::string home = HomeDirectory();
  if (home != "/" && (absolute == home || absolute.compare(0, home.size() + 1, home + "/") == 0)) {
    *drive = 'H';
    *parts = SplitHost(home, absolute.substr(home.size()));
  } else {
    *drive = 'C';
    *parts = SplitHost("", absolute);
  }
}

std::string NormalAbsolute(const std::string& host_path) {
  std::filesystem::path p(host_path);
  if (p.is_relative()) p = std::filesystem::path(ProcessDirectory()) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

void EnsureKnown(Directories& d) {
  if (d.known) return;
  d.dir.clear();
  std::vector<std::string> parts;
  HostToDrive(NormalAbsolute(ProcessDirectory()), &d.drive, &parts);
  d.of(d.drive) = parts;
  d.known = true;
}

std::string DriveRoot(char drive) {
  const Directories& d = dirs();
  if (auto it = d.extra.find(drive); it != d.extra.end()) return it->second;
  if (drive == 'H') {
    std::string home = HomeDirectory();
    return home == "/" ? std::string() : home;
  }
  return std::string();
}

std::string DosForm(char drive, const std::vector<std::string>& parts) {
  std::string s;
  s += drive;
  s += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s += '\\';
    s += parts[i];
  }
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiToLowerChar(static_cast<unsigned char>(a[i])) != AnsiToLowerChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of `dir` whose DOS name (its own, or its alias) equals `dos_name` without regard to
// case; the first in byte order when several do.
bool FindIgnoringCase(const std::string& dir, const std::string& dos_name, std::string* host_entry,
                      std::string* dos_entry) {
  bool found = false;
  for (const DosEntry& e : DirectoryNames(dir.empty() ? "/" : dir)) {
    if (!SameIgnoringCase(e.dos, dos_name)) continue;
    if (!found || e.host < *host_entry) {
      *host_entry = e.host;
      *dos_entry = e.dos;
      found = true;
    }
  }
  return found;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.empty() ? "/" : host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& host) {
  struct stat st;
  return stat(host.empty() ? "/" : host.c_str(), &st) == 0;
}

}  // namespace

void ResetCurrentDirectory() {
  Directories& d = dirs();
  d.known = false;
  d.extra.clear();
}

std::vector<char> Drives() {
  Directories& d = dirs();
  std::vector<char> letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (d.valid(letter)) letters.push_back(letter);
  return letters;
}

std::string DriveForDeepFolder(const std::string& host_folder) {
  Directories& d = dirs();
  for (const auto& [letter, path] : d.extra)
    if (path == host_folder) return std::string(1, letter) + ":";
  // D: to G:, and I: onwards: H: is the home folder.
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    if (letter == 'H' || d.extra.count(letter)) continue;
    d.extra[letter] = host_folder;
    return std::string(1, letter) + ":";
  }
  return {};
}

std::string DosNameToHost(const std::string& dos_name) {
  std::string out;
  for (unsigned char c : dos_name) {
    char32_t cp = Cp1252ToUnicode(c);
    if (cp == 0) cp = c;  // the code page's holes travel as the C1 controls of the same number
    AppendUtf8(out, cp);
  }
  return out;
}

bool HostNameToDos(const std::string& host_name, std::string* dos_name) {
  std::string out;
  size_t i = 0;
  while (i < host_name.size()) {
    unsigned char c = static_cast<unsigned char>(host_name[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      return false;
    }
    if (i + len > host_name.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(host_name[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    int b = UnicodeToCp1252(cp);
    if (b < 0 && cp >= 0x80 && cp < 0xA0 && Cp1252ToUnicode(static_cast<unsigned char>(cp)) == 0)
      b = static_cast<int>(cp);
    if (b <= 0) return false;
    out += static_cast<char>(b);
  }
  *dos_name = out;
  return true;
}

namespace {

// Characters an alias keeps from the name it stands for: letters and digits of Windows-1252 (in
// upper case) and the marks DOS allowed in its names.
bool AliasKeeps(unsigned char c) {
  return (c >= '0' && c <= '9') || AnsiIsAlphaChar(c) || (c < 0x80 && std::strchr("!#$%&'()-@^_`{}~", c) && c);
}

// The characters of a host name that an alias can keep, in upper case.
std::string AliasLetters(const std::string& host) {
  std::string out;
  for (int b : HostChars(host))
    if (b > 0 && AliasKeeps(static_cast<unsigned char>(b)))
      out += static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(b)));
  return out;
}

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(c)));
  return out;
}

// A host name's own DOS name, when it can have one: every character in Windows-1252, none that
// would cut a DOS path (a backslash, a colon, a control character) or be read as a wildcard ("*",
// "?"), and short enough for a path.
bool OwnDosName(const std::string& host, std::string* dos) {
  if (!HostNameToDos(host, dos)) return false;
  if (dos->size() > OFS_MAXPATHNAME - 4) return false;  // "C:\" and the name: no path could hold it
  // Nor one that every DOS name reader takes for a pattern: a "?" in an album's title would
  // make the file one that no file dialog could open.
  for (unsigned char c : *dos)
    if (c < 0x20 || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  return true;
}

}  // namespace

std::vector<DosEntry> DirectoryNames(const std::string& host_dir) {
  std::vector<DosEntry> entries;
  std::vector<std::string> strangers;  // names that need an alias
  if (DIR* d = opendir(host_dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string dos;
      if (OwnDosName(name, &dos))
        entries.push_back({name, dos});
      else
        strangers.push_back(name);
    }
    closedir(d);
  }
  if (strangers.empty()) return entries;

  // Aliases in the manner of NAME~1.EXT: up to six kept letters of the name (four hex digits of
  // its hash when none are left), a number, and up to three of the extension. The names are
  // numbered in byte order, and a number that would give a name already there is passed over,
  // so a folder's aliases stay the same while its contents do.
  std::sort(strangers.begin(), strangers.end());
  std::vector<std::string> taken;
  for (const DosEntry& e : entries) taken.push_back(Upper(e.dos));
  auto is_taken = [&](const std::string& name) { return std::find(taken.begin(), taken.end(), name) != taken.end(); };
  for (const std::string& host : strangers) {
    size_t dot = host.rfind('.');
    bool has_ext = dot != std::string::npos && dot > 0 && dot + 1 < host.size();
    std::string stem = AliasLetters(has_ext ? host.substr(0, dot) : host);
    std::string ext = has_ext ? AliasLetters(host.substr(dot + 1)).substr(0, 3) : std::string();
    if (stem.empty()) {
      uint32_t hash = 2166136261u;
      for (unsigned char c : host) hash = (hash ^ c) * 16777619u;
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(hash & 0xFFFF));
      stem = hex;
    }
    for (int n = 1;; ++n) {
      std::string tail = "~" + std::to_string(n);
      std::string alias = stem.substr(0, 8 - std::min<size_t>(tail.size(), 7)) + tail + (ext.empty() ? "" : "." + ext);
      if (is_taken(alias)) continue;
      taken.push_back(alias);
      entries.push_back({host, alias});
      break;
    }
  }
  return entries;
}

bool DosNameOf(const std::string& host_dir, const std::string& host_name, std::string* dos) {
  if (OwnDosName(host_name, dos)) return true;
  for (const DosEntry& e : DirectoryNames(host_dir))
    if (e.host == host_name) {
      *dos = e.dos;
      return true;
    }
  return false;
}

std::string FindInDirectory(const std::string& host_dir, const std::string& dos_name) {
  std::string typed = host_dir + "/" + DosNameToHost(dos_name);
  if (Exists(typed)) return typed;
  std::string host_entry, dos_entry;
  if (FindIgnoringCase(host_dir, dos_name, &host_entry, &dos_entry)) return host_dir + "/" + host_entry;
  return typed;
}

std::string HostPathToDos(const std::string& host_path) {
  char drive;
  std::vector<std::string> parts;
  HostToDrive(NormalAbsolute(host_path), &drive, &parts);
  return DosForm(drive, parts);
}

WORD ResolveDosPath(const char* name, ResolvedPath* out) {
  *out = ResolvedPath{};
  if (!name || !*name) return kDosFileNotFound;
  std::string s(name);
  char drive;
  std::string rest;
  std::vector<std::string> parts;
  {
    Directories& d = dirs();
    EnsureKnown(d);
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
      drive = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
      rest = s.substr(2);
    } else {
      drive = d.drive;
      rest = s;
    }
    if (!d.valid(drive)) return kDosInvalidDrive;
    bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!absolute) parts = d.of(drive);
  }
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string::npos) j = rest.size();
    std::string comp = rest.substr(i, j - i);
    if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!comp.empty() && comp != ".") {
      parts.push_back(comp);
    }
    i = j + 1;
  }
  out->drive = drive;
  // Over-long names are refused whole: a cut name would be another file.
  if (DosForm(drive, parts).size() > OFS_MAXPATHNAME - 1) return kDosNameTooLong;

  std::string host = DriveRoot(drive);
  std::string typed = host;
  for (const std::string& p : parts) typed += "/" + DosNameToHost(p);
  if (parts.empty() || Exists(typed)) {
    out->parts = parts;
    out->dos = DosForm(drive, parts);
    out->host = typed.empty() ? "/" : typed;
    out->exists = true;
    out->parent_exists = true;
    return kDosOk;
  }
  // Component by component: as typed where that exists, else without regard to case.
  WORD result = kDosOk;
  bool missing = false;
  for (size_t k = 0; k < parts.size(); ++k) {
    bool last = k + 1 == parts.size();
    std::string next = host + "/" + DosNameToHost(parts[k]);
    if (!missing && !Exists(next)) {
      std::string host_entry, dos_entry;
      if (FindIgnoringCase(host, parts[k], &host_entry, &dos_entry)) {
        next = host + "/" + host_entry;
        parts[k] = dos_entry;
      } else {
        missing = true;
        if (!last)
          result = kDosPathNotFound;
        else
          out->parent_exists = true;
      }
    }
    if (!missing && !last && !IsDirectory(next)) {
      missing = true;
      result = kDosPathNotFound;
    }
    host = next;
  }
  out->parts = parts;
  out->dos = DosForm(drive, parts);
  out->host = host;
  out->exists = !missing;
  if (out->exists) out->parent_exists = true;
  return result;
}

}  // namespace kernel

std::string platform::NativeArgumentToDos(const std::string& argument) {
  if (argument.empty()) return argument;
  if (argument.size() >= 2 && argument[1] == ':' && std::isalpha(static_cast<unsigned char>(argument[0])))
    return argument;
  std::string dos = kernel::HostPathToDos(argument);
  if (dos.size() <= OFS_MAXPATHNAME - 1) return dos;
  // Too deep for a DOS path: the folder becomes a drive of its own, and the name stays short.
  std::string absolute = kernel::NormalAbsolute(argument);
  size_t slash = absolute.rfind('/');
  if (slash == std::string::npos || slash == 0) return dos;
  std::string name;
  if (!kernel::DosNameOf(absolute.substr(0, slash), absolute.substr(slash + 1), &name) ||
      name.size() + 3 > OFS_MAXPATHNAME - 1)
    return dos;
  std::string drive = kernel::DriveForDeepFolder(absolute.substr(0, slash));
  if (drive.empty()) return dos;
  return drive + "\\" + name;
}

// ---- The current drive and directory ----

int _getdrive() {
  auto& d = kernel::dirs();
  kernel::EnsureKnown(d);
  return d.drive - 'A' + 1;
}

int _chdrive(int drive) {
  auto& d = kernel::dirs();
  if (drive < 1 || drive > 26 || !d.valid(static_cast<char>('A' + drive - 1))) return -1;
  kernel::EnsureKnown(d);
  d.drive = static_cast<char>('A' + drive - 1);
  return 0;
}

// As DOS did: a drive in the name changes that drive's directory, not the current drive.
int _chdir(LPCSTR dir) {
  kernel::ResolvedPath rp;
  if (kernel::ResolveDosPath(dir, &rp) != kernel::kDosOk || !rp.exists || !kernel::IsDirectory(rp.host)) {
    errno = ENOENT;
    return -1;
  }
  auto& d = kernel::dirs();
  d.of(rp.drive) = rp.parts;
  return 0;
}

LPSTR _getdcwd(int drive, LPSTR buffer, int size) {
  std::string text;
  {
    auto& d = kernel::dirs();
    kernel::EnsureKnown(d);
    char letter = drive == 0 ? d.drive : static_cast<char>('A' + drive - 1);
    if (!d.valid(letter)) {
      errno = EACCES;
      return nullptr;
    }
    text = kernel::DosForm(letter, d.of(letter));
  }
  if (!buffer || size <= 0 || text.size() + 1 > static_cast<size_t>(size)) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

LPSTR _getcwd(LPSTR buffer, int size) { return _getdcwd(0, buffer, size); }
