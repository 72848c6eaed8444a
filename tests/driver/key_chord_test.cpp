/*
 * Checks how key names turn into virtual-key codes and how a chord is split into the modifiers
 * held down and the one key pressed. Both tests run over tables: KeyNameToVk is tried by itself,
 * with 0 standing for no such key, and ParseKeyChord then gets whole chords, first good ones and
 * then ones it must refuse with an error text.
 */
#include "driver/key_chord.h"

#include "win16.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyChord, NamesTheOldVirtualKeys) {
  // clang-format off
  const std::pair<const char*, int> names[] = {
      {"a", 'A'},          {"Z", 'Z'},          {"0", '0'},          {"9", '9'},
      {"f1", VK_F1},       {"F12", VK_F12},     {"return", VK_RETURN}, {"enter", VK_RETURN},
      {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE}, {"tab", VK_TAB},     {"backspace", VK_BACK},
      {"space", VK_SPACE}, {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},
      {"end", VK_END},     {"pageup", VK_PRIOR}, {"PgDn", VK_NEXT},   {"up", VK_UP},
      {"down", VK_DOWN},   {"left", VK_LEFT},   {"right", VK_RIGHT}, {"shift", VK_SHIFT},
      {"ctrl", VK_CONTROL}, {"alt", VK_MENU},   {"numpad0", VK_NUMPAD0}, {"numpad9", VK_NUMPAD0 + 9},
      {"add", VK_ADD},     {"divide", VK_DIVIDE},
      // Near misses are no keys.
      {"f0", 0},           {"f13", 0},          {"f01", 0},          {"numpad10", 0},
      {"", 0},             {"+", 0},            {"aa", 0},           {"fx", 0},
  };
  // clang-format on
  for (const auto& [name, vk] : names) EXPECT_EQ(driver::KeyNameToVk(name), vk) << name;
}

TEST(KeyChord, SplitsModifiersFromTheKey) {
  struct Case {
    const char* text;
    std::vector<int> modifiers;
    int vk;
  };
  // Modifiers come back in the order written, and the last name is the key even when it could be a
  // modifier: alt alone gives no modifiers and VK_MENU.
  const Case cases[] = {
      {"f3", {}, VK_F3},
      {"ctrl+a", {VK_CONTROL}, 'A'},
      {"alt+f4", {VK_MENU}, VK_F4},
      {"shift+tab", {VK_SHIFT}, VK_TAB},
      {"Ctrl+Shift+End", {VK_CONTROL, VK_SHIFT}, VK_END},
      {"alt", {}, VK_MENU},  // Alt alone, which opens the menu bar
  };
  for (const Case& c : cases) {
    std::string error;
    auto chord = driver::ParseKeyChord(c.text, &error);
    ASSERT_TRUE(chord) << c.text << ": " << error;
    EXPECT_EQ(chord->modifiers, c.modifiers) << c.text;
    EXPECT_EQ(chord->vk, c.vk) << c.text;
  }
  // A modifier may not come twice, not even as the final key (shift+shift), and a letter can't
  // stand before a plus (a+ctrl).
  for (const char* bad : {"", "ctrl+", "+a", "ctrl+ctrl+a", "control+ctrl", "shift+shift", "a+ctrl", "ctrl+nokey"}) {
    std::string error;
    EXPECT_FALSE(driver::ParseKeyChord(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
