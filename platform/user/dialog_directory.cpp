// Directory lists for the file dialogs: LB_DIR's listing, DlgDirList and DlgDirSelect over the
// kernel's DOS-form name space.
#include "user/dialog_directory.h"

#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"
#include "win16_kernel.h"
#include "win16_user.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace user::directory {

namespace {

constexpr size_t kSpecRoom = OFS_MAXPATHNAME;  // what a spec or a selection buffer holds

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Splits "C:\DIR\*.SFD" into "C:\DIR\" and "*.SFD".
void SplitSpec(const std::string& spec, std::string* dir, std::string* file) {
  size_t cut = spec.size();
  while (cut > 0 && !IsSeparator(spec[cut - 1])) --cut;
  *dir = spec.substr(0, cut);
  *file = spec.substr(cut);
}

bool HostIsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.empty() ? "/" : host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory a spec's directory part names, resolved; false when it is not an existing one.
bool ResolveDirectory(const std::string& dir, kernel::ResolvedPath* out) {
  std::string name = dir;
  // "SUB\" and "C:\DIR\" name the directory itself; "C:" and "\" stay as they are.
  while (name.size() > 1 && (name.back() == '\\' || name.back() == '/') && name[name.size() - 2] != ':')
    name.pop_back();
  if (name.empty()) name = ".";
  if (name.size() == 2 && name[1] == ':') name += '.';
  if (kernel::ResolveDosPath(name.c_str(), out) != kernel::kDosOk) return false;
  return out->exists && HostIsDirectory(out->host);
}

bool GlobMatch(const char* name, const char* pattern) {
  while (*pattern) {
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      if (!*pattern) return true;
      for (const char* n = name; *n; ++n)
        if (GlobMatch(n, pattern)) return true;
      return GlobMatch(name + std::strlen(name), pattern);
    }
    if (!*name) return false;
    if (*pattern != '?' && kernel::AnsiToUpperChar(static_cast<unsigned char>(*pattern)) !=
                               kernel::AnsiToUpperChar(static_cast<unsigned char>(*name)))
      return false;
    ++pattern;
    ++name;
  }
  return !*name;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (GlobMatch(name.c_str(), pattern.c_str())) return true;
  if (name.find('.') == std::string::npos) {
    // DOS saw every name as NAME.EXT, so a name without an extension ends in an empty one.
    if (GlobMatch((name + ".").c_str(), pattern.c_str())) return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        GlobMatch(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str()))
      return true;
  }
  return false;
}

bool ListEntries(const char* spec, UINT attributes, std::vector<std::string>* out) {
  out->clear();
  std::string dir, pattern;
  SplitSpec(spec ? spec : "", &dir, &pattern);
  if (pattern.empty()) pattern = "*.*";
  kernel::ResolvedPath where;
  if (!ResolveDirectory(dir, &where)) return false;

  bool files = !(attributes & DDL_EXCLUSIVE) || (attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
  bool hidden = (attributes & DDL_HIDDEN) != 0;
  bool directories = (attributes & DDL_DIRECTORY) != 0;

  // Every entry under its DOS name: a name Windows-1252 cannot write is listed by its alias,
  // which opens it like any other name.
  for (const kernel::DosEntry& e : kernel::DirectoryNames(where.host.empty() ? "/" : where.host)) {
    const std::string& host_name = e.host;
    const std::string& name = e.dos;
    if (host_name[0] == '.' && !hidden) continue;
    if (name.size() >= kSpecRoom - 2) continue;
    struct stat st;
    std::string host_path = (where.host == "/" ? std::string() : where.host) + "/" + host_name;
    if (stat(host_path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (directories) out->push_back("[" + name + "]");
    } else if (S_ISREG(st.st_mode)) {
      if (files && MatchesPattern(name, pattern)) out->push_back(name);
    }
  }
  if (directories && !where.parts.empty()) out->push_back("[..]");
  if (attributes & DDL_DRIVES)
    for (char letter : kernel::Drives())
      out->push_back(std::string("[-") + static_cast<char>(letter - 'A' + 'a') + "-]");
  return true;
}

}  // namespace user::directory

int DlgDirList(HWND dialog, LPSTR spec, int list_id, int path_id, UINT attributes) {
  std::string given = spec ? spec : "";
  std::string dir, file;
  user::directory::SplitSpec(given, &dir, &file);

  // A spec that names a directory outright lists that directory.
  if (!given.empty() && file.find_first_of("*?") == std::string::npos && !file.empty()) {
    kernel::ResolvedPath rp;
    if (kernel::ResolveDosPath(given.c_str(), &rp) == kernel::kDosOk && rp.exists &&
        user::directory::HostIsDirectory(rp.host)) {
      dir = given + "\\";
      file.clear();
    }
  }

  if (!dir.empty()) {
    kernel::ResolvedPath target;
    if (!user::directory::ResolveDirectory(dir, &target)) return FALSE;
    if (_chdrive(target.drive - 'A' + 1) != 0) return FALSE;
    if (_chdir(target.dos.c_str()) != 0) return FALSE;
  }
  if (file.empty()) file = "*.*";

  if (list_id) {
    HWND list = GetDlgItem(dialog, list_id);
    if (list) {
      SendMessage(list, WM_SETREDRAW, FALSE, 0);
      SendMessage(list, LB_RESETCONTENT, 0, 0);
      SendMessage(list, LB_DIR, static_cast<WPARAM>(attributes & ~DDL_POSTMSGS),
                  reinterpret_cast<LPARAM>(file.c_str()));
      SendMessage(list, WM_SETREDRAW, TRUE, 0);
    }
  }
  if (path_id) {
    char cwd[OFS_MAXPATHNAME];
    if (_getcwd(cwd, sizeof(cwd))) SetDlgItemText(dialog, path_id, cwd);
  }
  // Only the file part stays; it never needs more room than the path pattern it came from.
  if (spec && file.size() <= given.size()) std::memcpy(spec, file.c_str(), file.size() + 1);
  return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR out, int list_id) {
  HWND list = GetDlgItem(dialog, list_id);
  if (!list || !out) return FALSE;
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected < 0) return FALSE;
  LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length < 0) return FALSE;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  std::string result;
  BOOL is_directory = FALSE;
  if (text.size() == 5 && text.compare(0, 2, "[-") == 0 && text.compare(3, 2, "-]") == 0) {
    result = std::string(1, text[2]) + ":";
    is_directory = TRUE;
  } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    result = text.substr(1, text.size() - 2) + "\\";
    is_directory = TRUE;
  } else {
    result = text;
  }
  lstrcpyn(out, result.c_str(), static_cast<int>(user::directory::kSpecRoom));
  return is_directory;
}
