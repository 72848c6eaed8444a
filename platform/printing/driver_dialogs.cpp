// The drivers' dialogs, in the same chiselled face as the program's own: the setup of paper,
// orientation and copies, and the question for the file a job on FILE: writes.
#include "bwcc/bwcc_internal.h"
#include "kernel/kernel_internal.h"
#include "printing/printing_internal.h"
#include "user/dialog_manager.h"
#include "user/per_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace printing {

namespace {

// Every item in both dialogs' templates starts from these two styles; only the additions differ.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;
// The ids run on from here by index and must stay below kPortrait, which leaves room for ten
// papers, 101 to 110.
constexpr WORD kPaperFirst = 101;  // one radio button per paper, in Papers() order
constexpr WORD kPortrait = 111;
constexpr WORD kLandscape = 112;
constexpr WORD kCopies = 121;
constexpr WORD kFileName = 131;

// What each open dialog works on: an address does not fit the dialog's window words.
user::PerWindow<void*>& Open() {
  // Both kinds of dialog share this one map, and it keeps no type: each procedure must cast back
  // to the type it stored.
  static user::PerWindow<void*> open;
  return open;
}
void SetData(HWND dialog, void* data) {
  if (void** slot = Open().Ensure(dialog)) *slot = data;
}
// Null when nothing is stored for the dialog, which both procedures check before they act on OK.
void* Data(HWND dialog) {
  void* const* slot = Open().Get(dialog);
  return slot ? *slot : nullptr;
}

// Centred over the owner's top-level window, kept on the screen.
void Centre(HWND dialog) {
  HWND over = GetWindow(dialog, GW_OWNER);
  RECT box, area;
  GetWindowRect(dialog, &box);
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // With no owner, or a hidden one, the whole screen serves as the area to centre in.
  if (over && IsWindowVisible(over))
    GetWindowRect(over, &area);
  else
    area = RECT{0, 0, sw, sh};
  int w = box.right - box.left, h = box.bottom - box.top;
  // The inner min keeps the right edge on the screen, the outer max the left one. On a screen 800
  // wide, a box of 300 over an owner from 600 to 800 would start at 550 and is moved to 500. The
  // max comes last, so a box larger than the screen still shows its top left corner.
  int x = std::max(0, std::min(area.left + (area.right - area.left - w) / 2, sw - w));
  int y = std::max(0, std::min(area.top + (area.bottom - area.top - h) / 2, sh - h));
  SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Builds the template, then runs the dialog modally. The result is what the procedure gave to
// EndDialog, or -1 when the dialog could not be created. The param reaches the procedure as the
// lparam of WM_INITDIALOG, so what it points to must live until this returns.
int RunTemplate(HINSTANCE module, HWND owner, const char* caption, const std::vector<res::DialogItem>& items, int cx,
                int cy, DLGPROC proc, LPARAM param) {
  res::Dialog tpl{};
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  tpl.cx = cx;
  tpl.cy = cy;
  tpl.caption = caption;
  tpl.class_name = BORDLGCLASS;
  tpl.items = items.data();
  tpl.count = items.size();
  // A child window cannot own a popup, so the search climbs to the first window that is not a
  // child; a null owner stays null.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  HWND dialog = user::dialog::CreateFromTemplate(module, tpl, top, proc, param, true);
  if (!dialog) return -1;
  bwcc::SinkShades(dialog);
  return user::dialog::RunModal(dialog);
}

// Works on the Settings that RunSetupDialog passes in. Its fields change only once OK has found
// the copies valid, so a refused OK leaves them all as they were and the dialog open.
BOOL SetupProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* s = reinterpret_cast<Settings*>(lparam);
      SetData(dialog, s);
      const auto& papers = Papers();
      // A paper id that is not in the list leaves every button unchecked.
      for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i].id == s->paper)
          CheckRadioButton(dialog, kPaperFirst, kPaperFirst + static_cast<int>(papers.size()) - 1,
                           kPaperFirst + static_cast<int>(i));
      CheckRadioButton(dialog, kPortrait, kLandscape, s->orientation == DMORIENT_LANDSCAPE ? kLandscape : kPortrait);
      SetDlgItemInt(dialog, kCopies, static_cast<UINT>(s->copies), FALSE);
      // Two digits stop typing at 99, but an empty field and 0 still get through, hence the check
      // on OK.
      SendDlgItemMessage(dialog, kCopies, EM_LIMITTEXT, 2, 0);
      Centre(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      auto* s = static_cast<Settings*>(Data(dialog));
      // Cancel comes before the test of the stored data, so the dialog can be closed even without
      // any.
      if (wparam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (wparam != IDOK || !s) return FALSE;
      BOOL number = FALSE;
      UINT copies = GetDlgItemInt(dialog, kCopies, &number, FALSE);
      if (!number || copies < 1 || copies > static_cast<UINT>(kMaxCopies)) {
        MessageBox(dialog, "Copies must be a number from 1 to 99.", "Printer setup", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, kCopies));
        // Selects the whole text, so that the next key typed replaces the wrong number.
        SendDlgItemMessage(dialog, kCopies, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
        return TRUE;
      }
      const auto& papers = Papers();
      // With no button checked, the paper stays as it was.
      for (size_t i = 0; i < papers.size(); ++i)
        if (IsDlgButtonChecked(dialog, kPaperFirst + static_cast<int>(i))) s->paper = papers[i].id;
      s->orientation = IsDlgButtonChecked(dialog, kLandscape) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
      s->copies = static_cast<short>(copies);
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    default: return FALSE;
  }
}

// The proposal and the extension, without its dot, go in; host_path comes out, set only when the
// user's answer is accepted.
struct FileQuestion {
  std::string proposal;
  std::string extension;
  std::string host_path;
};

// The host file a typed name stands for: a DOS-form name ("H:\LISTS\ROCK.PDF", or relative to the
// current directory) or, as people type them here, a native path ("/home/..", "~/.."). The
// driver's extension is added to a name without one.
bool ResolveTyped(const std::string& typed, const std::string& extension, std::string* host, std::string* shown,
                  std::string* problem) {
  // Blanks are cut from both ends; a name of blanks alone ends up empty and is refused.
  std::string name = typed;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  size_t start = name.find_first_not_of(' ');
  name = start == std::string::npos ? std::string() : name.substr(start);
  if (name.empty()) {
    *problem = "Type the name of the file to print to.";
    return false;
  }
  // The colon counts as a separator too, so the leaf of "H:ROCK" is "ROCK". A name that ends in a
  // separator has no leaf.
  size_t last = name.find_last_of("\\/:");
  std::string leaf = last == std::string::npos ? name : name.substr(last + 1);
  if (leaf.empty()) {
    *problem = name + " is a folder, not a file.";
    return false;
  }
  // Only the leaf is searched for a dot: with "pdf", "H:\A.B\ROCK" becomes "H:\A.B\ROCK.pdf".
  if (leaf.find('.') == std::string::npos) name += "." + extension;
  if (name[0] == '/' || name[0] == '~') {
    std::string path = name;
    if (path[0] == '~') {
      const char* home = std::getenv("HOME");
      path = std::string(home ? home : "") + path.substr(1);
    }
    *host = path;
    *shown = kernel::HostPathToDos(path);
  } else {
    kernel::ResolvedPath rp;
    WORD error = kernel::ResolveDosPath(name.c_str(), &rp);
    if (error != kernel::kDosOk || !rp.parent_exists) {
      *problem = "The folder of " + name + " cannot be found.";
      return false;
    }
    *host = rp.host;
    *shown = rp.dos;
  }
  struct stat st;
  // Both forms of name pass through here. A file directly under the root, such as "/rock.pdf",
  // gives an empty parent, and the check is skipped.
  std::string parent = host->substr(0, host->find_last_of('/') == std::string::npos ? 0 : host->find_last_of('/'));
  if (!parent.empty() && (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    *problem = "The folder of " + *shown + " cannot be found.";
    return false;
  }
  // An existing file is no error here; FileProc asks whether to replace it.
  if (stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *problem = *shown + " is a folder, not a file.";
    return false;
  }
  return true;
}

// OK closes the dialog only when the name resolves and any replacement is confirmed; otherwise the
// focus returns to the field with the typed text kept.
BOOL FileProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* q = reinterpret_cast<FileQuestion*>(lparam);
      SetData(dialog, q);
      // One less than the buffer that OK reads into, which leaves room for the terminating zero.
      SendDlgItemMessage(dialog, kFileName, EM_LIMITTEXT, OFS_MAXPATHNAME - 1, 0);
      SetDlgItemText(dialog, kFileName, q->proposal.c_str());
      Centre(dialog);
      return TRUE;
    }
    case WM_COMMAND: {
      auto* q = static_cast<FileQuestion*>(Data(dialog));
      if (wparam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (wparam != IDOK || !q) return FALSE;
      char typed[OFS_MAXPATHNAME];
      GetDlgItemText(dialog, kFileName, typed, sizeof typed);
      std::string host, shown, problem;
      if (!ResolveTyped(typed, q->extension, &host, &shown, &problem)) {
        MessageBox(dialog, problem.c_str(), "Print to File", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, kFileName));
        return TRUE;
      }
      struct stat st;
      // Success means that something already has this name. Any answer but Yes goes back to the
      // field.
      if (stat(host.c_str(), &st) == 0) {
        std::string question = "Replace existing " + shown + "?";
        int answer = MessageBox(dialog, question.c_str(), "Print to File", MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
          SetFocus(GetDlgItem(dialog, kFileName));
          return TRUE;
        }
      }
      q->host_path = host;
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

// The order of the items matters: WS_GROUP opens a group that lasts until the next item with it.
// Portrait thus ends the papers' group and the Copies label ends the orientation's, so that
// checking a button clears only those of its own group.
int RunSetupDialog(HWND owner, HINSTANCE module, const char* caption, Settings* s) {
  std::vector<res::DialogItem> items;
  items.push_back({"static", "Paper size", kNoId, kControl | SS_LEFT, 10, 6, 60, 8});
  items.push_back({SHADE_CLASS, "", kNoId, kControl | BSS_GROUP, 8, 16, 66, 46});
  static const char* const kPaperLabels[] = {"&A4", "&Letter", "Le&gal"};
  const auto& papers = Papers();
  // Bounded by the three labels as well as by the list. The second paper gets id 102 and sits at
  // 20 + 13 = 33.
  for (size_t i = 0; i < papers.size() && i < 3; ++i)
    items.push_back({RADIO_CLASS, kPaperLabels[i], static_cast<WORD>(kPaperFirst + i),
                     static_cast<DWORD>(kControl | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)), 14,
                     20 + 13 * static_cast<int>(i), 54, 10});
  items.push_back({"static", "Orientation", kNoId, kControl | SS_LEFT, 84, 6, 60, 8});
  items.push_back({SHADE_CLASS, "", kNoId, kControl | BSS_GROUP, 82, 16, 68, 33});
  items.push_back(
      {RADIO_CLASS, "&Portrait", kPortrait, kControl | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 88, 20, 56, 10});
  items.push_back({RADIO_CLASS, "La&ndscape", kLandscape, kControl | BS_AUTORADIOBUTTON, 88, 33, 56, 10});
  // The label stands right before the edit field because its mnemonic moves the focus to the next
  // control that can take it.
  items.push_back({"static", "&Copies:", kNoId, kControl | SS_LEFT | WS_GROUP, 84, 54, 30, 8});
  items.push_back({"edit", "", kCopies, kControl | WS_BORDER | WS_TABSTOP | ES_LEFT, 116, 52, 22, 12});
  items.push_back({SHADE_CLASS, "", kNoId, kControl | BSS_HDIP, 0, 70, 158, 2});
  items.push_back({BUTTON_CLASS, "&O", IDOK, kControl | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 34, 78, 35, 25});
  items.push_back({BUTTON_CLASS, "&C", IDCANCEL, kControl | BS_PUSHBUTTON | WS_TABSTOP, 89, 78, 35, 25});
  // The dialog edits a copy, so Cancel or a failed creation leaves the caller's settings
  // untouched.
  Settings working = *s;
  int answer = RunTemplate(module, owner, caption, items, 158, 110, SetupProc, reinterpret_cast<LPARAM>(&working));
  if (answer == IDOK) *s = working;
  return answer;
}

int AskOutputFile(HWND owner, const std::string& proposal, const char* extension, std::string* host_path) {
  std::vector<res::DialogItem> items;
  items.push_back({"static", "Print the job into the &file:", kNoId, kControl | SS_LEFT, 10, 8, 180, 8});
  items.push_back(
      {"edit", "", kFileName, kControl | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, 10, 20, 180, 12});
  items.push_back({SHADE_CLASS, "", kNoId, kControl | BSS_HDIP, 0, 40, 200, 2});
  items.push_back({BUTTON_CLASS, "&O", IDOK, kControl | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 55, 48, 35, 25});
  items.push_back({BUTTON_CLASS, "&C", IDCANCEL, kControl | BS_PUSHBUTTON | WS_TABSTOP, 110, 48, 35, 25});
  FileQuestion q{proposal, extension ? extension : "", std::string()};
  // The caller passes no module, so the owner window's own instance is used.
  int answer = RunTemplate(GetWindowWord(owner, GWW_HINSTANCE), owner, "Print to File", items, 200, 80, FileProc,
                           reinterpret_cast<LPARAM>(&q));
  // Written on IDOK alone; after any other result the caller's string is unchanged.
  if (answer == IDOK) *host_path = q.host_path;
  return answer;
}

}  // namespace printing
