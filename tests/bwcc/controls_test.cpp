// The custom control library's controls on the test host: their pictures, faces, states and
// shades, checked through the window tree and the pixels they leave on the screen.
#include "bwcc_fixture.h"

#include <string>

namespace {

// Colours in 0xRRGGBB order, as Pixel and CountPixels report them. A COLORREF keeps red in its low
// byte, so it has to pass through PixelFromColorref before it is compared with a pixel.
constexpr uint32_t kGreen = 0x00C000, kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000, kBlue = 0x0000FF;

// InflateRect with negative amounts shrinks the rectangle on all four sides: by = 5 takes 10 off
// the width and 10 off the height, which leaves the bevel out of the counts.
RECT Inside(RECT r, int by) {
  InflateRect(&r, -by, -by);
  return r;
}

// The caller owns the returned bitmap and has to delete it. It is made compatible with the screen,
// because a new memory context holds a monochrome bitmap and would give a bitmap of one bit per
// pixel.
HBITMAP SolidBitmap(COLORREF color, int w, int h) {
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r{0, 0, w, h};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(memory, &r, brush);
  DeleteObject(brush);
  // The context gets its old bitmap back first, so the new one is no longer selected anywhere when
  // it is handed out.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  return bitmap;
}

LRESULT CheckOf(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0); }

}  // namespace

TEST_F(BwccTest, StandardButtonsShowTheLibrarysPictureForTheirId) {
  HWND d = Open("PICTURES");
  ASSERT_NE(d, 0);
  struct Case {
    int id;
    bool green, red, white, blue;  // inside the bevel
  } cases[] = {
      {IDOK, true, false, false, false},
      {IDCANCEL, false, true, false, false},
      {IDYES, true, false, true, false},
      {IDNO, false, true, true, false},
      {IDHELP, false, false, false, true},
      {50, false, false, false, false},  // a plain button of the same size: no picture
  };
  // Each line compares two truth values, so a colour fails the test when it is missing and also
  // when it shows up on the wrong button. Up to 20 stray pixels count as absent.
  for (const Case& c : cases) {
    RECT face = Inside(ItemRect(d, c.id), 5);
    EXPECT_EQ(CountPixels(face, kGreen) > 20, c.green) << "button " << c.id;
    EXPECT_EQ(CountPixels(face, kRed) > 20, c.red) << "button " << c.id;
    EXPECT_EQ(CountPixels(face, kWhite) > 20, c.white) << "button " << c.id;
    EXPECT_EQ(CountPixels(face, kBlue) > 20, c.blue) << "button " << c.id;
    EXPECT_GT(CountPixels(face, kBlack), 5) << "the word of button " << c.id;
  }

  // The window tree reports each control as the template made it; the picture changes nothing.
  RECT no = ItemRect(d, IDNO);
  // Without this flag the test would pass when the tree holds no such window, since the checks in
  // the loop would then never run.
  bool found = false;
  for (const platform::WindowInfo& w : platform::WindowTree()) {
    if (w.parent != d || w.id != IDNO) continue;
    found = true;
    EXPECT_EQ(w.class_name, BUTTON_CLASS);
    EXPECT_EQ(w.text, "&N");
    EXPECT_TRUE(EqualRect(&w.rect, &no));
  }
  EXPECT_TRUE(found);

  // Disabled, the picture loses its colour but not its shape.
  EnableWindow(GetDlgItem(d, IDOK), FALSE);
  // The counts read the screen, so the repaint that follows EnableWindow has to be done before
  // them.
  Run();
  RECT face = Inside(ItemRect(d, IDOK), 5);
  EXPECT_EQ(CountPixels(face, kGreen), 0);
  EXPECT_GT(CountPixels(face, SysPixel(COLOR_BTNSHADOW)), 40);
}

// A button only 20 dialog units high still has room for its word under the picture.
TEST_F(BwccTest, SmallStandardButtonsKeepTheirWordUnderThePicture) {
  HWND d = Open("SMALL");
  ASSERT_NE(d, 0);
  for (auto [id, colour] : {std::pair{IDOK, kGreen}, std::pair{IDCANCEL, kRed}}) {
    SCOPED_TRACE(id);
    RECT face = Inside(ItemRect(d, id), 3);
    // Rows are scanned from the top, so this ends one past the lowest row holding the picture's
    // colour: a last coloured pixel in row 30 gives 31. If it still equals face.top, no pixel
    // matched, and the search for the word below would cover the whole face.
    int picture_bottom = face.top;
    for (int y = face.top; y < face.bottom; y++)
      for (int x = face.left; x < face.right; x++)
        if (Pixel(x, y) == colour) picture_bottom = y + 1;
    ASSERT_GT(picture_bottom, face.top) << "no picture";
    RECT below{face.left, picture_bottom, face.right, face.bottom};
    EXPECT_GT(CountPixels(below, kBlack), 20) << "no word under the picture";
  }
}

TEST_F(BwccTest, BitmapStyleShowsTheSymbolOfItsIdAndNeverTakesTheFocus) {
  HWND d = Open("PICTURES");
  ASSERT_NE(d, 0);
  struct Case {
    int id;
    uint32_t colour;
  } cases[] = {{IDSTOP, 0xFF0000}, {IDQUESTION, 0x008080}, {IDEXCLAMATION, 0xFFFF00}, {IDINFORMATION, 0x0000FF}};
  // All 16 pairs are tried: a symbol must have more than 100 pixels of its own colour and no more
  // than 100 of any other symbol's.
  for (const Case& c : cases)
    for (const Case& other : cases)
      EXPECT_EQ(CountPixels(ItemRect(d, c.id), other.colour) > 100, c.id == other.id)
          << "symbol " << c.id << ", colour of " << other.id;

  HWND before = GetFocus();
  Click(GetDlgItem(d, IDSTOP));
  EXPECT_EQ(GetFocus(), before);
  EXPECT_TRUE(commands.empty());
  // GetNextDlgTabItem wraps round at the end of the dialog, so the walk has to stop when the next
  // item is the first one again. The id test relies on the symbols' ids running from IDSTOP to
  // IDINFORMATION.
  for (HWND w = GetNextDlgTabItem(d, 0, FALSE), first = w; w; w = GetNextDlgTabItem(d, w, FALSE)) {
    EXPECT_FALSE(GetDlgCtrlID(w) >= IDSTOP && GetDlgCtrlID(w) <= IDINFORMATION) << "a symbol is a tab stop";
    if (GetNextDlgTabItem(d, w, FALSE) == first) break;
  }
}

TEST_F(BwccTest, PictureButtonShowsTheFaceOfEachState) {
  HWND d = Open("PICTURES");
  ASSERT_NE(d, 0);
  const COLORREF normal = RGB(0, 0, 255), pressed = RGB(255, 0, 0), focused = RGB(0, 255, 0);
  // The order is normal, pressed, focused. The test goes on owning the bitmaps after BBM_SETBITS:
  // it deletes the focused one midway and the other two at the end.
  HBITMAP faces[3] = {SolidBitmap(normal, 40, 24), SolidBitmap(pressed, 40, 24), SolidBitmap(focused, 40, 24)};
  EXPECT_TRUE(SendDlgItemMessage(d, 12, BBM_SETBITS, 0, reinterpret_cast<LPARAM>(faces)));
  Run();
  HWND button = GetDlgItem(d, 12);
  POINT c = Centre(ItemRect(d, 12));
  EXPECT_EQ(Pixel(c.x, c.y), gfx::PixelFromColorref(normal));

  // The faces are solid, so the one pixel at the centre tells which is drawn. The focus is set
  // before the press, so the release has to lead back to the focused face and not to the normal
  // one.
  SetFocus(button);
  Run();
  EXPECT_EQ(Pixel(c.x, c.y), gfx::PixelFromColorref(focused));

  host.MoveTo(c.x, c.y);
  host.Press(c.x, c.y);
  Run();
  EXPECT_EQ(Pixel(c.x, c.y), gfx::PixelFromColorref(pressed));
  host.Release(c.x, c.y);
  Run();
  EXPECT_EQ(Pixel(c.x, c.y), gfx::PixelFromColorref(focused));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, 12);
  EXPECT_EQ(commands[0].code, BN_CLICKED);

  // A face deleted by its owner falls back to the normal one instead of being followed.
  DeleteObject(faces[2]);
  // The button still has the focus, so this repaint asks for the face that was just deleted.
  InvalidateRect(button, nullptr, FALSE);
  Run();
  EXPECT_EQ(Pixel(c.x, c.y), gfx::PixelFromColorref(normal));

  // Disabled, every other pixel of the face goes grey.
  EnableWindow(button, FALSE);
  Run();
  // The square is 8 by 8, 64 pixels, so a pattern of alternating pixels gives 32 of each colour
  // whichever one it starts with.
  RECT middle{c.x - 4, c.y - 4, c.x + 4, c.y + 4};
  EXPECT_EQ(CountPixels(middle, gfx::PixelFromColorref(normal)), 32);
  EXPECT_EQ(CountPixels(middle, SysPixel(COLOR_BTNFACE)), 32);
  DeleteObject(faces[0]);
  DeleteObject(faces[1]);
}

TEST_F(BwccTest, CheckBoxesAndRadioButtonsCheckThemselvesAndTellTheParent) {
  HWND d = Open("CHECKS");
  ASSERT_NE(d, 0);
  RECT bold = ItemRect(d, 11);
  // Only a strip 13 pixels wide at the left edge is counted, to keep to the box. Black that is
  // there without a mark goes into marks_off, and unchecking must bring back exactly that number.
  RECT box{bold.left, bold.top, bold.left + 13, bold.bottom};
  int marks_off = CountPixels(box, kBlack);

  Click(GetDlgItem(d, 11));
  EXPECT_EQ(CheckOf(d, 11), BST_CHECKED);
  EXPECT_GT(CountPixels(box, kBlack), marks_off + 10) << "no check mark drawn";
  Click(GetDlgItem(d, 11));
  EXPECT_EQ(CheckOf(d, 11), BST_UNCHECKED);
  EXPECT_EQ(CountPixels(box, kBlack), marks_off);

  // Button 22 is checked first so that the click on 21 has something to clear, and 32 is checked
  // in between to show that clearing stops at the group's end.
  Click(GetDlgItem(d, 22));
  Click(GetDlgItem(d, 32));
  Click(GetDlgItem(d, 21));
  EXPECT_EQ(CheckOf(d, 21), BST_CHECKED);
  EXPECT_EQ(CheckOf(d, 22), BST_UNCHECKED) << "the group's other button stays checked";
  EXPECT_EQ(CheckOf(d, 23), BST_UNCHECKED);
  EXPECT_EQ(CheckOf(d, 32), BST_CHECKED) << "the next group was touched";

  SendDlgItemMessage(d, 12, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(IsDlgButtonChecked(d, 12), BST_CHECKED);

  std::vector<int> ids;
  for (const Command& c : commands) {
    EXPECT_EQ(c.code, BN_CLICKED);
    ids.push_back(c.id);
  }
  // The ids come in click order, with 11 twice because it was turned on and off again. Button 12
  // is missing because BM_SETCHECK sends no BN_CLICKED, and 22 losing its mark to 21 adds no
  // command either.
  EXPECT_EQ(ids, (std::vector<int>{11, 11, 22, 32, 21}));
}

namespace {

// Indexed by control id, so the ids recorded here must stay below 40; the highest is 32.
int final_checks[40];

BOOL RecordChecksProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && wparam == IDOK) {
    // The checks are copied before the dialog ends, because its controls no longer exist when the
    // modal call returns.
    for (int id : {11, 12, 21, 22, 23, 31, 32}) final_checks[id] = IsDlgButtonChecked(dialog, id);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  (void)lparam;
  // TRUE for WM_INITDIALOG leaves the focus on the first tab stop, where the keyboard test expects
  // to begin.
  return message == WM_INITDIALOG;
}

}  // namespace

TEST_F(BwccTest, TheKeyboardChecksAndMovesInsideGroups) {
  // Space on the first tab stop (Bold); Tab to Italic and on into the first radio group, where
  // the arrows move and check; Tab to the second group, an arrow there; Enter for OK.
  host.Key(VK_SPACE);
  // The keys are queued before the dialog exists, because the modal call returns only after the
  // dialog has ended.
  host.Key(VK_TAB);
  host.Key(VK_TAB);
  host.Key(VK_DOWN);
  host.Key(VK_DOWN);
  host.Key(VK_TAB);
  host.Key(VK_DOWN);
  host.Key(VK_RETURN);
  // -1 is neither checked nor unchecked, so a control that was never recorded cannot pass for an
  // unchecked one.
  std::fill(std::begin(final_checks), std::end(final_checks), -1);
  int result = -2;
  ASSERT_NO_THROW(result = BorDialogBox(instance, "CHECKS", owner, RecordChecksProc));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(final_checks[11], 1);
  EXPECT_EQ(final_checks[12], 0);
  EXPECT_EQ(final_checks[21], 0);
  EXPECT_EQ(final_checks[22], 0);
  // Tab enters the group at 21 and two Downs go by way of 22 to 23; in the next group one Down
  // goes from 31 to 32.
  EXPECT_EQ(final_checks[23], 1);
  EXPECT_EQ(final_checks[31], 0);
  EXPECT_EQ(final_checks[32], 1);
}

TEST_F(BwccTest, TheDialogFaceAndItsStaticsAreGreyWhereTheStandardDialogIsWhite) {
  HWND grey = Open("CHECKS");
  ASSERT_NE(grey, 0);
  RECT label = ItemRect(grey, 60);
  int area = (label.right - label.left) * (label.bottom - label.top);
  // Half the area is enough, because the label's text takes up some of the pixels.
  EXPECT_GT(CountPixels(label, SysPixel(COLOR_BTNFACE)), area / 2);
  RECT client;
  GetClientRect(grey, &client);
  POINT corner{client.right - 3, 3};
  ClientToScreen(grey, &corner);
  EXPECT_EQ(Pixel(corner.x, corner.y), SysPixel(COLOR_BTNFACE));
  // The grey dialog goes first so that it cannot cover the pixels read from the white one.
  DestroyWindow(grey);

  HWND white = Open("STANDARD");
  ASSERT_NE(white, 0);
  label = ItemRect(white, 60);
  area = (label.right - label.left) * (label.bottom - label.top);
  EXPECT_GT(CountPixels(label, SysPixel(COLOR_WINDOW)), area / 2);
}

TEST_F(BwccTest, ShadesDrawAtTheirTemplateRectanglesBelowTheControls) {
  HWND d = Open("SHADES");
  ASSERT_NE(d, 0);
  const uint32_t shadow = SysPixel(COLOR_BTNSHADOW), light = SysPixel(COLOR_BTNHIGHLIGHT),
                 face = SysPixel(COLOR_BTNFACE);

  RECT frame = ItemRect(d, 40);
  RECT expected{10, 10, 110, 50};
  // MapDialogRect turns dialog units into pixels of the client area, while ItemRect gives screen
  // coordinates, so the client origin is added before the two are compared.
  MapDialogRect(d, &expected);
  POINT origin{0, 0};
  ClientToScreen(d, &origin);
  OffsetRect(&expected, origin.x, origin.y);
  EXPECT_TRUE(EqualRect(&frame, &expected));
  int mid_x = (frame.left + frame.right) / 2, mid_y = (frame.top + frame.bottom) / 2;
  // A sunken frame is dark at the top and left and light at the bottom and right. The right and
  // bottom of a RECT lie one past the last pixel, hence the - 1.
  EXPECT_EQ(Pixel(mid_x, frame.top), shadow);
  EXPECT_EQ(Pixel(frame.left, mid_y), shadow);
  EXPECT_EQ(Pixel(mid_x, frame.bottom - 1), light);
  EXPECT_EQ(Pixel(frame.right - 1, mid_y), light);
  EXPECT_EQ(Pixel(frame.right - 4, frame.bottom - 4), face);

  // The frame comes first in the template, yet the edit inside it shows.
  POINT edit = Centre(ItemRect(d, 41));
  EXPECT_EQ(Pixel(edit.x, edit.y), SysPixel(COLOR_WINDOW));

  RECT h = ItemRect(d, 42);
  // The dip is two pixels thick and centred: in a height of 10 the shadow lies in row 4 and the
  // light in row 5, counted from the top.
  int y = h.top + (h.bottom - h.top - 2) / 2, x = (h.left + h.right) / 2;
  EXPECT_EQ(Pixel(x, y), shadow);
  EXPECT_EQ(Pixel(x, y + 1), light);
  RECT v = ItemRect(d, 43);
  x = v.left + (v.right - v.left - 2) / 2;
  y = (v.top + v.bottom) / 2;
  EXPECT_EQ(Pixel(x, y), shadow);
  EXPECT_EQ(Pixel(x + 1, y), light);

  // The raised frame shares its id with the button: lookups find the button.
  HWND ok = GetDlgItem(d, IDOK);
  char name[16] = "";
  GetClassName(ok, name, sizeof name);
  EXPECT_STREQ(name, BUTTON_CLASS);
  HWND raised = 0;
  // GetDlgItem gives only one window for an id, so the other holder of IDOK has to be found by
  // walking the dialog's children.
  for (HWND w = GetWindow(d, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgCtrlID(w) == IDOK && w != ok) raised = w;
  ASSERT_NE(raised, 0);
  RECT r = ScreenRectOf(raised);
  EXPECT_EQ(Pixel(r.left, (r.top + r.bottom) / 2), light);
  EXPECT_EQ(Pixel(r.right - 1, (r.top + r.bottom) / 2), shadow);

  // Shades are decoration: a click on one reaches the dialog, not a control.
  SetActiveWindow(d);
  Run();
  // Activating the dialog may itself have sent commands; only those caused by the click count
  // below.
  commands.clear();
  HWND focus = GetFocus();
  Click(GetDlgItem(d, 42));
  EXPECT_EQ(GetFocus(), focus);
  for (const Command& c : commands) ADD_FAILURE() << "command " << c.id << " code " << c.code;
}
