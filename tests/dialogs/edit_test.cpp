// The single-line edit: typing and its limit, the caret and selection by keyboard and mouse,
// forced case, a field that stops when full, the clipboard, and what the parent hears.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

// Drives the edit controls kName and kShort of the FORM dialog with simulated keys and mouse, then
// reads back text, selection, beeps, clipboard and notifications. Each test calls Open first,
// because Control, TextOf and Selection look into the dialog it starts. Keys go to whichever
// control has the focus: typing lands in kName without a click, and Tab moves on to kShort. Most
// steps build on the state the previous one left, so input calls are asserted and their order
// matters.
class EditTest : public DialogTest {
 protected:
  // The callback must be in seen.on_init before DialogBox runs, since WM_INITDIALOG is sent while
  // that call is still in progress. The lambda copies init, so it does not depend on the lifetime
  // of Open's parameter.
  void Open(std::function<BOOL(HWND)> init = nullptr) {
    Start([this, init] {
      seen.on_init = init;
      DialogBox(seen.instance, "FORM", seen.main, RecordingProc);
    });
  }
  // EM_GETSEL packs the start into the low word and the end into the high word, so the result
  // compares directly with MAKELONG(start, end). The end lies one past the last selected
  // character; equal halves mean a bare caret.
  DWORD Selection(int id) { return static_cast<DWORD>(SendMessage(Control(id), EM_GETSEL, 0, 0)); }
  std::string TextOf(int id) { return Text(Control(id)); }
};

TEST_F(EditTest, TypingStopsAtTheLimitWithABeepAndReplacesTheSelection) {
  Open([](HWND dialog) {
    SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, 5, 0);
    return TRUE;
  });
  // Beeps() is a running count, so the test compares with a value taken before typing. Seven
  // characters against a limit of five leave "f" and "g" refused, hence two more.
  int beeps = Beeps();
  ASSERT_TRUE(session.Type("abcdefg"));
  EXPECT_EQ(TextOf(kName), "abcde");
  EXPECT_EQ(Beeps(), beeps + 2) << "each refused character beeps";
  ASSERT_TRUE(session.Key("home"));
  ASSERT_TRUE(session.Key("shift+right"));
  ASSERT_TRUE(session.Key("shift+right"));
  EXPECT_EQ(Selection(kName), static_cast<DWORD>(MAKELONG(0, 2)));
  // "X" takes the place of "ab", which leaves four characters and the caret at 1. The next Type
  // therefore has room for "Y" only, and "Z" is refused.
  ASSERT_TRUE(session.Type("X"));
  EXPECT_EQ(TextOf(kName), "Xcde") << "typing replaces the selection";
  ASSERT_TRUE(session.Type("YZ"));
  EXPECT_EQ(TextOf(kName), "XYcde") << "up to the limit again";
}

TEST_F(EditTest, TheCaretMovesAndDeletesByKey) {
  Open();
  ASSERT_TRUE(session.Type("hello world"));
  // The rows are cumulative: each key acts on the text and caret left by the row before, so a row
  // cannot be moved or removed alone. For example, with the caret at 8 in "ello worl",
  // Ctrl+Shift+Left reaches back to the word's start at 5 and selects "wor"; cutting that leaves
  // "ello l".
  struct Step {
    const char* key;
    const char* text;
    DWORD selection;
  };
  // clang-format off
  const Step steps[] = {
      {"home", "hello world", static_cast<DWORD>(MAKELONG(0, 0))},
      {"delete", "ello world", static_cast<DWORD>(MAKELONG(0, 0))},
      {"end", "ello world", static_cast<DWORD>(MAKELONG(10, 10))},
      {"backspace", "ello worl", static_cast<DWORD>(MAKELONG(9, 9))},
      {"left", "ello worl", static_cast<DWORD>(MAKELONG(8, 8))},
      {"ctrl+shift+left", "ello worl", static_cast<DWORD>(MAKELONG(5, 8))},
      {"shift+delete", "ello l", static_cast<DWORD>(MAKELONG(5, 5))},  // cut
      {"shift+home", "ello l", static_cast<DWORD>(MAKELONG(0, 5))},
      {"right", "ello l", static_cast<DWORD>(MAKELONG(5, 5))},  // the selection collapses at its end
      {"ctrl+z", "ello worl", static_cast<DWORD>(MAKELONG(5, 8))},  // one step of undo
  };
  // clang-format on
  for (const Step& step : steps) {
    ASSERT_TRUE(session.Key(step.key)) << session.Error();
    EXPECT_EQ(TextOf(kName), step.text) << "after " << step.key;
    EXPECT_EQ(Selection(kName), step.selection) << "after " << step.key;
  }
  // The undo in the last row brought the text back but left the clipboard alone, so the cut word
  // is still there.
  EXPECT_EQ(session.Host()->ClipboardText(), "wor") << "Shift+Delete cut to the host's clipboard";
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheHostClipboard) {
  Open();
  ASSERT_TRUE(session.Type("hello world"));
  // Typing left the caret at 11; the word before it starts at 6, so "world" is selected and the
  // space stays outside.
  ASSERT_TRUE(session.Key("ctrl+shift+left"));
  ASSERT_TRUE(session.Key("ctrl+c"));
  EXPECT_EQ(session.Host()->ClipboardText(), "world");
  ASSERT_TRUE(session.Key("ctrl+x"));
  EXPECT_EQ(TextOf(kName), "hello ");
  ASSERT_TRUE(session.Key("tab"));
  ASSERT_TRUE(session.Key("ctrl+v"));
  EXPECT_EQ(TextOf(kShort), "world");
  session.Host()->SetClipboardText("first line\nsecond");
  ASSERT_TRUE(session.Key("shift+tab"));  // back to the name, all of it selected
  // The paste replaces the selected "hello ", so nothing of the old text remains in front of the
  // new.
  ASSERT_TRUE(session.Key("shift+insert"));
  EXPECT_EQ(TextOf(kName), "first line") << "a single-line edit pastes the first line";
  // Both ends travel in the last parameter, start in the low word and end in the high word: 0 to 5
  // covers "first".
  SendMessage(Control(kName), EM_SETSEL, 0, MAKELPARAM(0, 5));
  ASSERT_TRUE(session.Key("ctrl+insert"));
  EXPECT_EQ(session.Host()->ClipboardText(), "first");
}

TEST_F(EditTest, AFieldWithoutScrollingStopsWhenFullAndAScrollingOneDoesNot) {
  Open();
  int beeps = Beeps();
  // Sixty wide letters are meant to outrun the visible width of both fields, so only the scrolling
  // style decides how many are kept.
  std::string many(60, 'W');
  ASSERT_TRUE(session.Type(many));
  EXPECT_EQ(TextOf(kName), many) << "the name field scrolls its text sideways";
  ASSERT_TRUE(session.Key("tab"));
  ASSERT_TRUE(session.Type(many));
  std::string kept = TextOf(kShort);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), many.size()) << "the field without scrolling takes what fits";
  EXPECT_GT(Beeps(), beeps);
  HDC dc = GetDC(Control(kShort));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE size;
  GetTextExtentPoint(dc, kept.c_str(), static_cast<int>(kept.size()), &size);
  ReleaseDC(Control(kShort), dc);
  RECT rc;
  GetClientRect(Control(kShort), &rc);
  // A client rectangle starts at 0, so its right edge is the width that the kept text, measured in
  // pixels, must not exceed.
  EXPECT_LE(size.cx, rc.right);
}

TEST_F(EditTest, ForcedCaseAppliesToWhatIsTyped) {
  Open([](HWND dialog) {
    HWND name = GetDlgItem(dialog, kName), other = GetDlgItem(dialog, kShort);
    SetWindowLong(name, GWL_STYLE, GetWindowLong(name, GWL_STYLE) | ES_LOWERCASE);
    SetWindowLong(other, GWL_STYLE, GetWindowLong(other, GWL_STYLE) | ES_UPPERCASE);
    // The text is set after the style bits, so its capitals surviving shows that ES_LOWERCASE does
    // not touch text set this way.
    SetWindowText(name, "*.SFD");
    return TRUE;
  });
  EXPECT_EQ(TextOf(kName), "*.SFD") << "text set by the program stays as it is";
  ASSERT_TRUE(session.Key("end"));
  // In Windows-1252 the accented capital 0xC9 has its small form at 0xE9, so this checks that case
  // is forced beyond ASCII too.
  ASSERT_TRUE(session.Type("Rock\xC9"));
  EXPECT_EQ(TextOf(kName), "*.SFDrock\xE9");
  ASSERT_TRUE(session.Key("tab"));
  ASSERT_TRUE(session.Type("jazz\xE9"));
  EXPECT_EQ(TextOf(kShort), "JAZZ\xC9");
}

TEST_F(EditTest, TheMouseSetsTheCaretAndSelects) {
  Open([](HWND dialog) {
    SetDlgItemText(dialog, kName, "one two three");
    return TRUE;
  });
  HWND edit = Control(kName);
  RECT r = ScreenRect(edit);
  int y = (r.top + r.bottom) / 2;
  // The drag ends near the right edge, past the text, so the selection runs to the end: 13
  // characters.
  ASSERT_TRUE(session.Drag(r.left + 2, y, r.right - 2, y));
  EXPECT_EQ(Selection(kName), static_cast<DWORD>(MAKELONG(0, 13)));
  ASSERT_TRUE(session.Click(r.left + 2, y));
  EXPECT_EQ(Selection(kName), static_cast<DWORD>(MAKELONG(0, 0)));
  // A double-click takes the word under the pointer.
  HDC dc = GetDC(edit);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE before;
  // Measuring "one tw" gives a point inside "two" whatever the glyph widths are. That word spans 4
  // to 7, so the expected selection leaves out the spaces around it.
  GetTextExtentPoint(dc, "one tw", 6, &before);
  ReleaseDC(edit, dc);
  POINT inside{0, 0};
  ClientToScreen(edit, &inside);
  ASSERT_TRUE(session.DoubleClick(inside.x + 2 + before.cx, y));
  EXPECT_EQ(Selection(kName), static_cast<DWORD>(MAKELONG(4, 7)));
}

TEST_F(EditTest, TheParentHearsOfChangesAndOfTheFocus) {
  Open();
  ASSERT_TRUE(session.Type("a"));
  SetWindowText(Control(kName), "set");
  ASSERT_TRUE(session.Key("tab"));
  std::vector<int> codes;
  for (const Command& c : CommandsOf(kName)) codes.push_back(c.code);
  // The first code comes from the focus arriving as the dialog opens and the last from Tab taking
  // it away. Between them stand two pairs, one for the typed "a" and one for SetWindowText, with
  // EN_UPDATE ahead of EN_CHANGE in both.
  EXPECT_EQ(codes, (std::vector<int>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}))
      << "typing and setting the text both count as a change";
}

}  // namespace
}  // namespace dialog_test
