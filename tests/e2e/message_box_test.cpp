// The program's message boxes on the headless host, answered with keys, clicks and the system
// menu: each kind's template, where it stands, on which of its five lines the text stands, and
// the answer it gives; then the boxes that the program itself shows along the way.
#include "program_session.h"
#include "screen_checks.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---- A program that shows boxes one after another, as its WinMain is told ----

struct Request {
  const char* kind;
  std::string text;
  bool owned_by_dialog = false;
};
std::vector<Request> g_requests;
std::vector<int> g_results;
HWND g_owner_dialog;

// A dialog that stays where its template puts it: at the main window's client origin.
BOOL STAYPUTPROC(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int PASCAL BoxesMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (!RegisterClasses(instance) || !CreateMainWindow(instance, show)) return 1;
  for (const Request& r : g_requests) {
    HWND owner = MainWindow;
    if (r.owned_by_dialog) {
      g_owner_dialog = BorCreateDialog(instance, INFOBOX, MainWindow, STAYPUTPROC);
      ShowWindow(g_owner_dialog, SW_SHOW);
      owner = g_owner_dialog;
    }
    g_results.push_back(ShowMessage(owner, r.text.c_str(), r.kind));
    if (g_owner_dialog) DestroyWindow(g_owner_dialog);
    g_owner_dialog = 0;
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

const platform::Program kBoxes = {BoxesMain, &SonafileResources, "SONAFILE"};

// ---- The templates as the program's documents give them, in dialog units ----

struct Place {
  int x, y, cx, cy;
};
struct Button {
  int id;
  const char* text;
  int x, y;
  bool tab_stop;
};
struct Kind {
  const char* name;
  int symbol;
  int height;
  std::vector<Button> buttons;  // the default button first
};
// clang-format off
const std::vector<Kind> kKinds = {
    {STOPBOX, IDSTOP, 101, {{IDOK, "&O", 64, 74, true}}},
    {EXCLBOX, IDEXCLAMATION, 101, {{IDOK, "&O", 64, 74, true}}},
    {INFOBOX, IDINFORMATION, 101, {{IDOK, "&O", 64, 74, true}}},
    {YESNO, IDQUESTION, 104, {{IDYES, "&Y", 34, 75, true}, {IDNO, "&N", 94, 76, false}}},
    {YESNOCANCEL, IDQUESTION, 102, {{IDYES, "&Y", 10, 74, true}, {IDNO, "&N", 64, 75, true}, {IDCANCEL, "&C", 121, 75, true}}},
};
// clang-format on
const Kind& KindNamed(const std::string& name) {
  for (const Kind& k : kKinds)
    if (name == k.name) return k;
  throw std::runtime_error("no kind " + name);
}

class BoxTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    g_requests.clear();
    g_results.clear();
    g_owner_dialog = 0;
  }

  void StartBoxes(const std::string& win_pos = "") {
    if (!win_pos.empty())
      std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\nWinPos=" << win_pos << "\n";
    ASSERT_TRUE(session_.Start(kBoxes, {})) << session_.Error();
  }

  std::vector<platform::WindowInfo> Children(HWND parent) {
    std::vector<platform::WindowInfo> found;
    for (const auto& w : session_.Windows())
      if (w.parent == parent && w.depth > 0) found.push_back(w);
    return found;
  }

  // The active window is the box of that kind, made from its template, centred over the main
  // window (never left of or above the screen), owned by `owner`, with the text on `lines` (not
  // looked at when the text area reaches past the screen).
  void ExpectBox(const Kind& kind, const std::string& text, const std::vector<int>& lines, HWND owner) {
    SCOPED_TRACE(kind.name);
    HWND box = session_.ActiveWindow();
    ASSERT_NE(box, MainWindow) << session_.Dump();
    char cls[32];
    GetClassName(box, cls, sizeof cls);
    EXPECT_STREQ(cls, "BorDlg");
    EXPECT_EQ(session_.WindowText(box), "Sonafile");
    DWORD style = static_cast<DWORD>(GetWindowLong(box, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));

    LONG units = GetDialogBaseUnits();
    const int bx = LOWORD(units), by = HIWORD(units);
    auto scaled = [&](Place p) {
      POINT o{0, 0};
      ClientToScreen(box, &o);
      return RECT{o.x + p.x * bx / 4, o.y + p.y * by / 8, o.x + (p.x + p.cx) * bx / 4, o.y + (p.y + p.cy) * by / 8};
    };
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 164 * bx / 4);
    EXPECT_EQ(client.bottom, kind.height * by / 8);

    RECT main_rect, rect;
    GetWindowRect(MainWindow, &main_rect);
    GetWindowRect(box, &rect);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    int x = main_rect.left + (main_rect.right - main_rect.left - w) / 2;
    int y = main_rect.top + (main_rect.bottom - main_rect.top - h) / 2;
    EXPECT_EQ(rect.left, x > 0 ? x : 0);
    EXPECT_EQ(rect.top, y > 0 ? y : 0);

    int shades = 0;
    for (const auto& c : Children(box)) {
      DWORD s = static_cast<DWORD>(GetWindowLong(c.hwnd, GWL_STYLE));
      auto expect_at = [&](Place p) {
        RECT r = scaled(p);
        EXPECT_TRUE(c.rect.left == r.left && c.rect.top == r.top && c.rect.right == r.right &&
                    c.rect.bottom == r.bottom)
            << c.class_name << " #" << c.id << " at (" << c.rect.left << "," << c.rect.top << ")-(" << c.rect.right
            << "," << c.rect.bottom << "), expected (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
            << ")";
      };
      EXPECT_TRUE(c.visible) << c.class_name << " #" << c.id;
      if (c.class_name == "BorShade") {
        shades++;
        EXPECT_EQ(c.id & 0xFFFF, 0xFFFF);
        if ((s & BSS_STYLEMASK) == BSS_GROUP) {
          expect_at({8, 8, 149, 50});
        } else {
          EXPECT_EQ(s & BSS_STYLEMASK, static_cast<DWORD>(BSS_HDIP));
          expect_at({0, 66, 164, 4});
        }
      } else if (c.id == kind.symbol) {
        EXPECT_EQ(c.class_name, "BorBtn");
        EXPECT_TRUE(s & BBS_BITMAP);
        EXPECT_FALSE(s & WS_TABSTOP);
        expect_at({12, 13, 20, 35});
      } else if (c.id == 100) {
        EXPECT_EQ(c.class_name, "static");
        EXPECT_EQ(s & 0x0F, static_cast<DWORD>(SS_LEFT));
        EXPECT_EQ(c.text, text);
        expect_at({45, 13, 108, 40});
        if (c.rect.right <= session_.Host()->Width() && c.rect.bottom <= session_.Host()->Height()) {
          EXPECT_EQ(screen_checks::InkedLines(screen_checks::ScreenInk(session_, c.rect), 5), lines)
              << screen_checks::ScreenInk(session_, c.rect).Picture();
        }
      } else {
        bool known = false;
        for (const Button& b : kind.buttons) {
          if (b.id != c.id) continue;
          known = true;
          EXPECT_EQ(c.class_name, "BorBtn");
          EXPECT_EQ(c.text, b.text);
          EXPECT_EQ((s & WS_TABSTOP) != 0, b.tab_stop) << b.text;
          EXPECT_EQ((s & 0x0F) == BS_DEFPUSHBUTTON, b.id == kind.buttons[0].id) << b.text;
          expect_at({b.x, b.y, 35, 25});
        }
        EXPECT_TRUE(known) << "unexpected control " << c.class_name << " #" << c.id;
      }
    }
    EXPECT_EQ(shades, 2);
    EXPECT_EQ(Children(box).size(), 4 + kind.buttons.size());
    // The focus starts on the default button.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kind.buttons[0].id);
  }

  // Ends the active box as the user would: chords one after another, typed letters, a click on
  // a control, or the Close item of its system menu.
  bool Answer(const std::string& how) {
    if (how == "close") return session_.ClickSystemMenu() && session_.ClickOpenMenuItem("Close");
    if (how.rfind("click ", 0) == 0) return session_.ClickControl(std::atoi(how.c_str() + 6));
    if (how.rfind("type ", 0) == 0) return session_.Type(how.substr(5));
    std::istringstream chords(how);
    std::string chord;
    while (chords >> chord)
      if (!session_.Key(chord)) return false;
    return true;
  }
};

TEST_F(BoxTest, EveryKindShowsItsTemplateAndGivesTheAnswerChosen) {
  struct Case {
    const char* kind;
    std::string text;
    std::vector<int> lines;
    const char* how;
    int result;
  };
  const std::string placeholder = "Message text, line one\nline two\nline three\nline four\nline five";
  const std::vector<Case> cases = {
      {STOPBOX, "\nRecord limit has been reached", {1}, "return", IDOK},
      {STOPBOX, "Error reading 'ROCK.SFD'\nFile Size = 768\nBytes Read = 512", {0, 1, 2}, "type o", IDOK},
      {STOPBOX, "\nCan't open 'R&B.SFD'", {1}, "escape", IDCANCEL},
      {STOPBOX, "", {0, 1, 2, 3, 4}, "close", IDCANCEL},
      {EXCLBOX, "\nNo record has been selected", {1}, "click 1", IDOK},
      {EXCLBOX, "\nCould not find: Lamplighters", {1}, "escape", IDCANCEL},
      {EXCLBOX, "\nNot a valid input", {1}, "close", IDCANCEL},
      {INFOBOX, "\nWildcards not allowed", {1}, "alt+o", IDOK},
      {INFOBOX, "\nWildcards not allowed", {1}, "escape", IDCANCEL},
      {INFOBOX, "\nWildcards not allowed", {1}, "close", IDCANCEL},
      {YESNO, "Delete this Record?\n\nArtist: Mira Kestrel\nTitle: Glass Rivers", {0, 2, 3}, "return", IDYES},
      {YESNO, "\nSave current system settings?", {1}, "type n", IDNO},
      {YESNO, "Replace existing ROCK.SFD?", {0}, "click 7", IDNO},
      {YESNO, "\nSave current system settings?", {1}, "type y", IDYES},
      {YESNO, "\nSave current system settings?", {1}, "escape", IDCANCEL},
      {YESNO, "\nSave current system settings?", {1}, "close", IDCANCEL},
      // A line too long for the area wraps onto the next.
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "return", IDYES},
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "alt+n", IDNO},
      {YESNOCANCEL, "\nSave current changes to: ''", {1}, "type c", IDCANCEL},
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "click 6", IDYES},
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "tab return", IDNO},
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "escape", IDCANCEL},
      {YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'", {1, 2}, "close", IDCANCEL},
  };
  for (const Case& c : cases) g_requests.push_back({c.kind, c.text});
  StartBoxes();

  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.kind) + " " + c.how);
    ExpectBox(KindNamed(c.kind), c.text.empty() ? placeholder : c.text, c.lines, MainWindow);
    ASSERT_TRUE(Answer(c.how)) << session_.Error();
    ASSERT_EQ(g_results.size(), i + 1) << session_.Dump();
    EXPECT_EQ(g_results[i], c.result);
  }
  // The last box gone, the main window takes input again.
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

TEST_F(BoxTest, BoxesStandOverTheMainWindowWhereverItIsAndWhoeverOwnsThem) {
  struct Case {
    const char* win_pos;
    bool owned_by_dialog;
  };
  for (const Case& c : {Case{"", true}, Case{"-60 10 200 150", false}, Case{"900 700 200 150", false}}) {
    SCOPED_TRACE(c.win_pos);
    SetUp();
    g_requests.push_back({YESNO, "\nSave current system settings?", c.owned_by_dialog});
    StartBoxes(c.win_pos);
    HWND owner = c.owned_by_dialog ? g_owner_dialog : MainWindow;
    ExpectBox(KindNamed(YESNO), "\nSave current system settings?", {1}, owner);
    RECT box, main_rect;
    GetWindowRect(session_.ActiveWindow(), &box);
    GetWindowRect(MainWindow, &main_rect);
    if (c.owned_by_dialog) {
      // The owner stands in the main window's top-left corner, well away from its centre.
      RECT dialog;
      GetWindowRect(owner, &dialog);
      EXPECT_NE(box.left, dialog.left + (dialog.right - dialog.left - (box.right - box.left)) / 2);
      EXPECT_NE(box.top, dialog.top + (dialog.bottom - dialog.top - (box.bottom - box.top)) / 2);
    } else if (main_rect.left < 0) {
      // Larger than the main window near the top-left corner: at the corner, not beyond it.
      EXPECT_EQ(box.left, 0);
      EXPECT_EQ(box.top, 0);
    } else {
      // Near the bottom-right corner the box may reach past the screen's edge.
      EXPECT_GT(box.right, 1024);
      EXPECT_GT(box.bottom, 768);
    }
    ASSERT_TRUE(Answer("type n")) << session_.Error();
    ASSERT_EQ(g_results, std::vector<int>{IDNO});
    session_.End();
  }
}

// A kind without a template makes no box and answers -1, which no caller takes for Yes; the
// next box comes as usual.
TEST_F(BoxTest, ABoxThatCannotBeMadeAnswersMinusOne) {
  g_requests.push_back({"NOSUCHBOX", "\nWildcards not allowed"});
  g_requests.push_back({INFOBOX, "\nWildcards not allowed"});
  StartBoxes();
  ASSERT_EQ(g_results, std::vector<int>{-1});
  ExpectBox(KindNamed(INFOBOX), "\nWildcards not allowed", {1}, MainWindow);
  screen_checks::KeepScreenshot(session_, temp_, "infobox.png");
}

// The boxes of the program itself, reached as a user reaches them.
class ProgramBoxTest : public BoxTest {
 protected:
  // The three records of the fixture, or as many made-up ones.
  void StartWith(int records) {
    if (records == 3)
      std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
    else
      screen_checks::WriteCollection(temp_.file("rock.sfd"), records);
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, records);
  }
  void Do(const std::string& how) { ASSERT_TRUE(Answer(how)) << how << ": " << session_.Error(); }
  void ExpectNoBox() { EXPECT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump(); }
};

TEST_F(ProgramBoxTest, TheRecordLimitStopsAddingWithAStopBox) {
  StartWith(RECORD_LIMIT);
  for (const char* how : {"insert", "ctrl+a"}) {
    SCOPED_TRACE(how);
    Do(how);
    ExpectBox(KindNamed(STOPBOX), "\nRecord limit has been reached", {1}, MainWindow);
    if (std::string(how) == "insert") screen_checks::KeepScreenshot(session_, temp_, "stopbox.png");
    Do("click 1");
    ExpectNoBox();
  }
  EXPECT_EQ(RecordCount, RECORD_LIMIT);
}

TEST_F(ProgramBoxTest, DeletingAsksYesOrNoAndWithNothingLeftSaysSo) {
  StartWith(3);
  const std::string question = "Delete this Record?\n\nArtist: The Lamplighters\nTitle: Night Drive";
  // Escape and the system menu's Close are answers other than Yes: nothing is deleted.
  for (const char* how : {"escape", "close", "type n"}) {
    SCOPED_TRACE(how);
    Do("delete");
    ExpectBox(KindNamed(YESNO), question, {0, 2, 3}, MainWindow);
    if (std::string(how) == "escape") screen_checks::KeepScreenshot(session_, temp_, "yesno.png");
    Do(how);
    ExpectNoBox();
    EXPECT_EQ(RecordCount, 3);
  }
  for (int left = 3; left > 0; left--) {
    Do("delete");
    Do("type y");
    ASSERT_EQ(RecordCount, left - 1);
  }
  for (const char* how : {"delete", "ctrl+e"}) {
    SCOPED_TRACE(how);
    Do(how);
    ExpectBox(KindNamed(EXCLBOX), "\nNo record has been selected", {1}, MainWindow);
    if (std::string(how) == "delete") screen_checks::KeepScreenshot(session_, temp_, "exclbox.png");
    Do("return");
    ExpectNoBox();
  }
}

TEST_F(ProgramBoxTest, ClosingWithChangesAsksYesNoOrCancel) {
  StartWith(3);
  Do("delete");
  Do("type y");
  ASSERT_EQ(Modified, 1);
  // Cancel, Escape and the box's own Close keep the program running.
  for (const char* how : {"close", "escape", "click 2"}) {
    SCOPED_TRACE(how);
    Do("alt+f4");
    ExpectBox(KindNamed(YESNOCANCEL), "\nSave current changes to: 'ROCK.SFD'", {1, 2}, MainWindow);
    if (std::string(how) == "close") screen_checks::KeepScreenshot(session_, temp_, "yesnocancel.png");
    Do(how);
    ASSERT_TRUE(session_.Running());
    ExpectNoBox();
  }
  // No gives the changes up: the program ends and the file keeps its three records.
  Do("alt+f4");
  Do("click 7");
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(testing_support::ReadBytes(temp_.file("rock.sfd")).size(), 3u * RECORD_SIZE);
}

}  // namespace
