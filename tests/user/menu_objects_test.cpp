// Menu objects: loading from a resource, finding items by command and by position, their states,
// and building and changing menus by calls.
#include "kernel/kernel_internal.h"
#include "user/user_internal.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Loads menus from static resource tables and builds others by calls, then reads them back through
// the Win16 menu functions to check structure, states and handles. The tables are flat: an
// MF_POPUP entry is followed directly by the items of its own level, and MF_END marks the last
// entry of a level, so Record, with both flags, ends the bar while its two items still follow. The
// fixture registers the module before a test and resets the menus and the kernel after it, so that
// menus and handles do not carry over.
const res::MenuItem kItems[] = {
    {MF_POPUP, 0, "&File"},
    {0, 110, "&New"},
    {0, 120, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 170, "E&xit"},
    {MF_POPUP, 0, "&View"},
    {MF_POPUP, 0, "&Zoom"},
    {0, 211, "&In"},
    {MF_END, 212, "&Out"},
    {MF_CHECKED | MF_END, 240, "&Status Bar"},
    {MF_POPUP | MF_END, 0, "&Record"},
    {0, 310, "&Add...\tCtrl+A"},
    {MF_GRAYED | MF_END, 320, "&Delete\tCtrl+D"},
};
// A popup whose level is cut off by the end of the table: the loader must stop there.
const res::MenuItem kTruncated[] = {
    {MF_POPUP | MF_END, 0, "&File"},
    {0, 110, "&New"},
};
// The third field is the number of entries in the table. For the truncated menu that count of 2 is
// the only thing that ends the popup's level, as its last entry has no MF_END.
const res::Menu kMenus[] = {
    {"TestMenu", kItems, sizeof kItems / sizeof kItems[0]},
    {"Truncated", kTruncated, sizeof kTruncated / sizeof kTruncated[0]},
};
const res::Module kModule = {kMenus, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// Reads an item's text by command or by position, as the flags say. Text longer than 63 characters
// would be cut to the buffer, and a missing item gives an empty string.
std::string Text(HMENU m, UINT id, UINT flags) {
  char buffer[64];
  GetMenuString(m, id, buffer, sizeof buffer, flags);
  return buffer;
}

class MenuObjects : public ::testing::Test {
 protected:
  void SetUp() override { instance_ = kernel::RegisterModule("MENUTEST", &kModule); }
  void TearDown() override {
    user::ResetMenus();
    kernel::Reset();
  }
  HINSTANCE instance_ = 0;
};

TEST_F(MenuObjects, LoadMenuBuildsTheNestedLevelsOfTheResource) {
  HMENU bar = LoadMenu(instance_, "testmenu");  // names are found without regard to case
  ASSERT_NE(bar, 0);
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), "&File");
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a popup has no command

  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(file, 0), 110u);
  EXPECT_EQ(GetMenuItemID(file, 2), 0u);  // the separator
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuItemID(file, 3), 170u);
  // An item that is a plain command has no submenu, which is reported as 0 and not as an empty
  // menu.
  EXPECT_EQ(GetSubMenu(file, 0), 0);

  HMENU view = GetSubMenu(bar, 1);
  ASSERT_EQ(GetMenuItemCount(view), 2);
  HMENU zoom = GetSubMenu(view, 0);
  ASSERT_EQ(GetMenuItemCount(zoom), 2);
  EXPECT_EQ(GetMenuItemID(zoom, 1), 212u);
  EXPECT_EQ(GetMenuState(view, 240, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));  // MF_END is not kept

  HMENU record = GetSubMenu(bar, 2);
  EXPECT_EQ(Text(record, 310, MF_BYCOMMAND), "&Add...\tCtrl+A");
  // A search by command goes down into the popups: 320 is in Record, yet it is found from the bar.
  EXPECT_EQ(GetMenuState(bar, 320, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));

  EXPECT_EQ(LoadMenu(instance_, "NoSuchMenu"), 0);
  EXPECT_EQ(LoadMenu(0, "TestMenu"), 0);
  // The bar has positions 0 to 2, so 3 is just past the end. The answer is the same -1 that a
  // popup gives, so -1 alone does not tell the two apart.
  EXPECT_EQ(GetMenuItemID(bar, 3), static_cast<UINT>(-1));
  EXPECT_EQ(GetSubMenu(bar, -1), 0);
}

TEST_F(MenuObjects, ATruncatedResourceStopsAtTheEndOfTheTable) {
  HMENU bar = LoadMenu(instance_, "Truncated");
  ASSERT_NE(bar, 0);
  // MF_END on File closes the bar after one item, and the popup then takes the one entry that
  // remains.
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 1);
}

// Enabling and checking report the state before the change, -1 when there is no such item.
TEST_F(MenuObjects, EnableAndCheckReturnThePreviousState) {
  HMENU bar = LoadMenu(instance_, "TestMenu");
  HMENU record = GetSubMenu(bar, 2);
  // The rows run in order on the same menu, and later ones rely on earlier ones: 211 is grayed by
  // the first, so the second must report MF_GRAYED. Adding or moving a row can change what the
  // rows after it report.
  struct Step {
    const char* what;
    BOOL (*call)(HMENU, UINT, UINT);
    HMENU menu;
    UINT id, flags;
    BOOL previous;
  } steps[] = {
      {"gray an item found in a nested popup", EnableMenuItem, bar, 211, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
      {"enable it again", EnableMenuItem, bar, 211, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
      {"enable a grayed item by command", EnableMenuItem, bar, 320, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
      {"disable without graying", EnableMenuItem, record, 1, MF_BYPOSITION | MF_DISABLED, MF_ENABLED},
      {"gray a whole popup by position", EnableMenuItem, bar, 2, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},
      {"gray it again", EnableMenuItem, bar, 2, MF_BYPOSITION | MF_GRAYED, MF_GRAYED},
      {"no such command", EnableMenuItem, bar, 999, MF_BYCOMMAND | MF_GRAYED, -1},
      {"no such position", EnableMenuItem, bar, 3, MF_BYPOSITION | MF_GRAYED, -1},
      {"uncheck a checked item", CheckMenuItem, bar, 240, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED},
      {"check it", CheckMenuItem, bar, 240, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED},
      {"check by position", CheckMenuItem, record, 0, MF_BYPOSITION | MF_CHECKED, MF_UNCHECKED},
      {"no such item to check", CheckMenuItem, bar, 998, MF_BYCOMMAND | MF_CHECKED, -1},
  };
  for (const Step& s : steps) EXPECT_EQ(s.call(s.menu, s.id, s.flags), s.previous) << s.what;

  // Position 1 of Record is Delete, 320. It was loaded grayed, enabled by the third row and
  // disabled by the fourth, so MF_DISABLED is left without MF_GRAYED.
  EXPECT_EQ(GetMenuState(record, 1, MF_BYPOSITION), static_cast<UINT>(MF_DISABLED));
  // A popup's state has its item count in the high byte.
  EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION), static_cast<UINT>(0x0200 | MF_POPUP | MF_GRAYED));
  EXPECT_EQ(GetMenuState(record, 310, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // Checking leaves the enabled state alone and the other way round.
  EXPECT_EQ(GetMenuState(bar, 240, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(0, 110, MF_BYCOMMAND), -1);
}

TEST_F(MenuObjects, BuildingAndChangingMenusByCalls) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(popup, MF_STRING, 10, "&One"));
  ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(popup, MF_STRING | MF_CHECKED, 30, "&Three"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
  // A popup that contained itself would make the searches through nested levels endless, so it is
  // refused. With MF_POPUP the id argument is a menu handle, and one that names no menu is refused
  // as well.
  EXPECT_FALSE(AppendMenu(popup, MF_POPUP, popup, "Itself"));
  EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7FF0, "Not a menu"));
  EXPECT_FALSE(AppendMenu(popup, MF_BITMAP, 40, nullptr));

  ASSERT_TRUE(InsertMenu(popup, 1, MF_BYPOSITION, 20, "&Two"));
  ASSERT_TRUE(InsertMenu(bar, 30, MF_BYCOMMAND, 25, "Two and a &half"));  // goes into the popup
  ASSERT_TRUE(InsertMenu(popup, static_cast<UINT>(-1), MF_BYPOSITION, 50, "&Five"));
  ASSERT_EQ(GetMenuItemCount(popup), 6);
  UINT ids[6];
  for (int i = 0; i < 6; ++i) ids[i] = GetMenuItemID(popup, i);
  // Two goes in before the separator at position 1, 25 goes in before command 30, and position -1
  // appends. The 0 is the separator's id.
  EXPECT_EQ(std::vector<UINT>(ids, ids + 6), (std::vector<UINT>{10, 20, 0, 25, 30, 50}));

  ASSERT_TRUE(ModifyMenu(bar, 25, MF_BYCOMMAND | MF_GRAYED, 26, "&Changed"));
  EXPECT_EQ(GetMenuState(popup, 26, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(Text(popup, 3, MF_BYPOSITION), "&Changed");

  // The text is cut to the buffer and always ends with a zero.
  char small[4];
  // Four bytes hold three characters and the zero, and the count returned leaves the zero out.
  EXPECT_EQ(GetMenuString(popup, 26, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Ch");
  // The buffer still holds "&Ch" here, so the empty string afterwards shows that a failed lookup
  // writes to it too.
  EXPECT_EQ(GetMenuString(popup, 999, small, sizeof small, MF_BYCOMMAND), 0);
  EXPECT_STREQ(small, "");

  // Removing keeps the popup, deleting destroys it.
  ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(bar), 0);
  EXPECT_EQ(GetMenuItemCount(popup), 6);
  // The popup has to be attached again, since DeleteMenu destroys only a popup that the deleted
  // item holds.
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(popup), -1);
  EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
}

TEST_F(MenuObjects, DestroyingAMenuDestroysItsPopupsAndRefusesTheHandlesAfterwards) {
  HMENU bar = LoadMenu(instance_, "TestMenu");
  // The nested handles must be fetched before the bar is destroyed, as a dead bar can no longer
  // give them.
  HMENU view = GetSubMenu(bar, 1);
  HMENU zoom = GetSubMenu(view, 0);
  ASSERT_TRUE(DestroyMenu(bar));
  for (HMENU m : {bar, view, zoom}) EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(CheckMenuItem(view, 240, MF_BYCOMMAND | MF_CHECKED), -1);
  // A new menu in the freed slot does not answer to the old handle.
  HMENU fresh = CreateMenu();
  EXPECT_NE(fresh, bar);
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

}  // namespace
