// Dialogs made from templates: placement in dialog units, the modal loop and its owner, the
// keyboard of the dialog manager, mnemonics, and a modeless dialog.
#include "dialog_fixture.h"

#include "host/headless_host.h"
#include "user/dialog_manager.h"

namespace dialog_test {
namespace {

TEST_F(DialogTest, PlacesTheTemplateInDialogUnitsAndHoldsTheOwnerWhileModal) {
  // The scenario writes this when DialogBoxParam returns, so it holds the answer only after the
  // dialog has been closed below.
  int result = 0;
  // The name is found without regard to case; the parameter reaches WM_INITDIALOG.
  Start([&] { result = DialogBoxParam(seen.instance, "form", seen.main, RecordingProc, 1234); });
  HWND dialog = session.ActiveWindow();
  ASSERT_NE(dialog, seen.main);
  EXPECT_EQ(Text(dialog), "Form");
  // The low word is the average character width and the high word the height. A horizontal unit is
  // a quarter of the width and a vertical one an eighth of the height: with a width of 8, the
  // form's 160 units would be 320 pixels.
  LONG units = GetDialogBaseUnits();
  int bx = LOWORD(units), by = HIWORD(units);
  // Client corners are compared, not window corners, because the template's position counts from
  // the owner's client area and its size is that of the dialog's client area, without caption and
  // frame.
  POINT owner{0, 0}, client{0, 0};
  ClientToScreen(seen.main, &owner);
  ClientToScreen(dialog, &client);
  RECT cr;
  GetClientRect(dialog, &cr);
  EXPECT_EQ(client.x, owner.x + kFormX * bx / 4);
  EXPECT_EQ(client.y, owner.y + kFormY * by / 8);
  EXPECT_EQ(cr.right, kFormCx * bx / 4);
  EXPECT_EQ(cr.bottom, kFormCy * by / 8);
  RECT edit = ScreenRect(Control(kName));
  EXPECT_EQ(edit.left - client.x, 50 * bx / 4);
  EXPECT_EQ(edit.top - client.y, 6 * by / 8);
  EXPECT_EQ(edit.right - edit.left, 80 * bx / 4);
  EXPECT_EQ(edit.bottom - edit.top, 12 * by / 8);
  // These are the edges of the name edit in dialog units: 50 + 80 = 130 and 6 + 12 = 18.
  RECT mapped{50, 6, 130, 18};
  MapDialogRect(dialog, &mapped);
  EXPECT_EQ(mapped.right, 130 * bx / 4);

  EXPECT_EQ(seen.init_param, 1234);
  EXPECT_EQ(seen.init_wparam, Control(kName)) << "WM_INITDIALOG names the first tab stop";
  EXPECT_EQ(GetFocus(), Control(kName));
  EXPECT_FALSE(IsWindowEnabled(seen.main));

  ASSERT_TRUE(session.Key("escape"));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  // The owner must be enabled again by the time the dialog is gone, or it could not become the
  // active window.
  EXPECT_TRUE(IsWindowEnabled(seen.main));
  EXPECT_EQ(session.ActiveWindow(), seen.main);
}

TEST_F(DialogTest, ATemplateFontSetsTheBaseUnitsAndReachesEveryControl) {
  Start([&] { DialogBox(seen.instance, "FONTED", seen.main, RecordingProc); });
  HWND dialog = session.ActiveWindow();
  HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  EXPECT_EQ(SendMessage(Control(kName), WM_GETFONT, 0, 0), font);
  // The font is measured here independently, so the expected base units come from the template's
  // font and not from GetDialogBaseUnits.
  TEXTMETRIC tm{};
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, font);
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  // 100 by 40 is the size of the FONTED template, so the mapped rectangle must also equal the
  // dialog's client area.
  RECT r{0, 0, 100, 40}, cr;
  MapDialogRect(dialog, &r);
  EXPECT_EQ(r.right, 100 * tm.tmAveCharWidth / 4);
  EXPECT_EQ(r.bottom, 40 * tm.tmHeight / 8);
  GetClientRect(dialog, &cr);
  EXPECT_EQ(cr.right, r.right);
  EXPECT_EQ(cr.bottom, r.bottom);
}

// The range is that of a 16-bit word: 65535 is the last unsigned value, and 32768 is already too
// large when signed. Blanks around a number are accepted, but "12ab" is refused as a whole and not
// read as 12. A refused text gives 0 with the flag cleared, which is how it differs from a real
// zero.
TEST_F(DialogTest, NumbersInControlsMustBeWholeAndFitAWord) {
  Start([&] { DialogBox(seen.instance, "FORM", seen.main, RecordingProc); });
  HWND dialog = session.ActiveWindow();
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL translated;
    UINT value;
  };
  // clang-format off
  const Case cases[] = {
      {"12", FALSE, TRUE, 12},      {" 42 ", FALSE, TRUE, 42},     {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"-5", FALSE, FALSE, 0},      {"12ab", FALSE, FALSE, 0},     {"65535", FALSE, TRUE, 65535},
      {"65536", FALSE, FALSE, 0},   {"32768", TRUE, FALSE, 0},     {"", FALSE, FALSE, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetDlgItemText(dialog, kName, c.text);
    // The flag starts as the opposite of what is expected, so a call that never writes it fails
    // the test.
    BOOL ok = !c.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, kName, &ok, c.is_signed), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ok, c.translated) << '"' << c.text << '"';
  }
  // The same kind of word is written two ways: the signed flag gives "-7", while 65535 without it
  // must not turn into "-1".
  SetDlgItemInt(dialog, kName, static_cast<UINT>(-7), TRUE);
  EXPECT_EQ(Text(Control(kName)), "-7");
  SetDlgItemInt(dialog, kName, 65535, FALSE);
  EXPECT_EQ(Text(Control(kName)), "65535");
}

TEST_F(DialogTest, ADialogMovesByItsCaption) {
  Start([&] { DialogBox(seen.instance, "FORM", seen.main, RecordingProc); });
  HWND dialog = session.ActiveWindow();
  RECT before = ScreenRect(dialog);
  POINT client{0, 0};
  ClientToScreen(dialog, &client);
  // The point lies midway between the window's top and its client area, moved down 2 pixels to
  // keep clear of the frame. With a top of 100 and a client top of 120 it is 112.
  int x = (before.left + before.right) / 2, y = (before.top + client.y) / 2 + 2;
  ASSERT_TRUE(session.Drag(x, y, x + 30, y + 20));
  RECT after = ScreenRect(dialog);
  EXPECT_EQ(after.left, before.left + 30);
  EXPECT_EQ(after.top, before.top + 20);
}

TEST_F(DialogTest, AMissingTemplateOrControlClassGivesMinusOne) {
  static const res::DialogItem bad_item[] = {{"NoSuchClass", "", 1, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10}};
  // Starts at 0 so that the -1 can only come from DialogBox.
  int missing = 0;
  HWND made = 0;
  Start([&] {
    missing = DialogBox(seen.instance, "NOSUCH", seen.main, RecordingProc);
    res::Dialog tpl{"BAD", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, "Bad", nullptr, nullptr, 0, bad_item, 1};
    // No template in the module names an unknown class, so this one is built by hand and given
    // straight to the dialog manager.
    made = user::dialog::CreateFromTemplate(seen.instance, tpl, seen.main, RecordingProc, 0, false);
  });
  EXPECT_EQ(missing, -1);
  EXPECT_EQ(made, 0);
  // A modal call that fails must not leave its owner disabled.
  EXPECT_TRUE(IsWindowEnabled(seen.main));
}

TEST_F(DialogTest, EnterEscapeAndCloseEndTheDialogWithTheButtonsIds) {
  struct Case {
    std::vector<const char*> keys;
    int result;
  };
  const std::vector<Case> cases = {
      {{"return"}, IDOK},  // the default button, from an edit
      {{"escape"}, IDCANCEL},
      {{"alt+f4"}, IDCANCEL},                            // the system menu's Close
      {{"shift+tab", "shift+tab", "return"}, IDCANCEL},  // a push button with the focus is the default
  };
  std::vector<int> results;
  // The dialogs open one after another: each DialogBox blocks until the keys of its case close it,
  // then its result is added and the next one opens. The cases and results are captured by
  // reference and must outlive the scenario.
  Start([&] {
    for (size_t i = 0; i < cases.size(); ++i)
      results.push_back(DialogBox(seen.instance, "FORM", seen.main, RecordingProc));
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    for (const char* key : cases[i].keys) ASSERT_TRUE(session.Key(key)) << session.Error();
    // Exactly i + 1 results means this case closed its own dialog and no other; it also guards the
    // index on the next line.
    ASSERT_EQ(results.size(), i + 1) << "case " << i << " left the dialog open";
    EXPECT_EQ(results[i], cases[i].result) << "case " << i;
  }
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsAndTheDefaultLookFollows) {
  Start([&] { DialogBox(seen.instance, "FORM", seen.main, RecordingProc); });
  // Three characters make the selection made by tabbing in visible as the range 0 to 3.
  SetWindowText(Control(kShort), "abc");
  // The focus starts on the name edit, so the walk ends there after wrapping round. Radio 2 and
  // Radio 3 are absent because they are not tab stops.
  const std::vector<int> forward = {kShort, kCheck, kRadio1, IDOK, IDCANCEL, kApply, kName};
  for (int id : forward) {
    ASSERT_TRUE(session.Key("tab"));
    EXPECT_EQ(GetFocus(), Control(id)) << "expected control " << id;
    if (id == kShort) {
      EXPECT_EQ(SendMessage(Control(kShort), EM_GETSEL, 0, 0), MAKELONG(0, 3)) << "tabbing in selects all";
    }
  }
  // The walk back skips the last entry, the name edit, which already has the focus; it ends on the
  // Limited edit.
  for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it) {
    ASSERT_TRUE(session.Key("shift+tab"));
    EXPECT_EQ(GetFocus(), Control(*it)) << "expected control " << *it;
  }
  // The low four bits of a button's style hold its type, which the dialog manager changes as the
  // default moves.
  auto type = [&](int id) { return GetWindowLong(Control(id), GWL_STYLE) & 0x0F; };
  EXPECT_EQ(type(IDOK), BS_DEFPUSHBUTTON);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.Key("shift+tab"));  // to the name, Apply, Cancel
  ASSERT_EQ(GetFocus(), Control(IDCANCEL));
  EXPECT_EQ(type(IDCANCEL), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(IDOK), BS_PUSHBUTTON);
  ASSERT_TRUE(session.Key("tab"));
  ASSERT_TRUE(session.Key("tab"));  // back to the edit
  // With the focus on an edit, the default look returns to OK, the button the template made the
  // default.
  EXPECT_EQ(type(IDOK), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(kApply), BS_PUSHBUTTON);
}

TEST_F(DialogTest, MnemonicsReachLabelledControlsButtonsAndRadioGroups) {
  Start([&] { DialogBox(seen.instance, "FORM", seen.main, RecordingProc); });
  ASSERT_TRUE(session.Key("alt+l"));
  EXPECT_EQ(GetFocus(), Control(kShort)) << "a label's letter goes to the control after it";

  ASSERT_TRUE(session.Type("c"));
  EXPECT_EQ(Text(Control(kShort)), "c") << "in an edit a letter is typed";
  // The same letter is the check box's mnemonic, and inside an edit it must not reach it.
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kCheck), 0u);

  ASSERT_TRUE(session.Key("alt+2"));
  EXPECT_EQ(GetFocus(), Control(kRadio2));
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kRadio2), 1u);
  ASSERT_TRUE(session.Key("down"));
  EXPECT_EQ(GetFocus(), Control(kRadio3)) << "arrows move inside the group";
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kRadio3), 1u);
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kRadio2), 0u);
  ASSERT_TRUE(session.Key("down"));
  EXPECT_EQ(GetFocus(), Control(kRadio1)) << "and round from the last to the first";

  // Outside an edit the letter alone will do, whether it comes as a key or as a character.
  ASSERT_TRUE(session.Type("c"));
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kCheck), 1u);
  ASSERT_TRUE(session.Key("c"));
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kCheck), 0u);
  // A keyboard sends the key and its character at the same moment: one press, one toggle.
  host::HeadlessHost* host = session.Host();
  // One event object is changed and pushed three times, so the key up still carries 'C'. All three
  // are queued before Idle. The box was clear, so one toggle leaves it checked, while acting on
  // both the key and the character would clear it again.
  host::Event e;
  e.type = host::EventType::KeyDown;
  e.vk = 'C';
  host->Push(e);
  e.type = host::EventType::Text;
  e.ch = 'c';
  host->Push(e);
  e.type = host::EventType::KeyUp;
  host->Push(e);
  ASSERT_TRUE(session.Idle());
  EXPECT_EQ(IsDlgButtonChecked(session.ActiveWindow(), kCheck), 1u);

  // Drops the earlier clicks so that the comparison sees Apply's alone.
  seen.commands.clear();
  ASSERT_TRUE(session.Key("alt+a"));
  EXPECT_EQ(ButtonCommands(), (std::vector<Command>{{kApply, BN_CLICKED}}));
  EXPECT_EQ(GetFocus(), Control(kApply));

  EnableWindow(Control(kShort), FALSE);
  ASSERT_TRUE(session.Key("alt+l"));
  EXPECT_EQ(GetFocus(), Control(kApply)) << "a label before a disabled control leaves the focus";
}

TEST_F(DialogTest, WithoutFocusFromInitTheProcedureKeepsItsOwnChoice) {
  int result = 0;
  Start([&] {
    // Set inside the scenario because Start resets the record first. Returning FALSE stops the
    // dialog manager from moving the focus to the name edit.
    seen.on_init = [](HWND dialog) {
      SetFocus(GetDlgItem(dialog, kApply));
      return FALSE;
    };
    result = DialogBox(seen.instance, "FORM", seen.main, RecordingProc);
  });
  EXPECT_EQ(GetFocus(), Control(kApply));
  ASSERT_TRUE(session.Key("escape"));
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, AModelessDialogLeavesItsOwnerEnabledAndTakesKeysThroughIsDialogMessage) {
  HWND dialog = 0;
  Start([&] {
    dialog = CreateDialog(seen.instance, "FORM", seen.main, RecordingProc);
    MSG msg;
    // CreateDialog returns at once, so the scenario pumps the messages itself. Escape reaches
    // RecordingProc as IDCANCEL, and its EndDialog only hides a modeless dialog; the loop ends on
    // that, and the window is destroyed afterwards.
    while (IsWindowVisible(dialog) && GetMessage(&msg, 0, 0, 0))
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    DestroyWindow(dialog);
  });
  ASSERT_NE(dialog, 0);
  EXPECT_TRUE(IsWindowEnabled(seen.main));
  ASSERT_TRUE(session.Key("tab"));
  EXPECT_EQ(GetFocus(), Control(kShort));
  ASSERT_TRUE(session.Key("escape"));
  EXPECT_EQ(ButtonCommands(), (std::vector<Command>{{IDCANCEL, BN_CLICKED}}));
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
}  // namespace dialog_test
