// Key chords as people write them in scripts and tests: "ctrl+a", "alt+f4", "shift+tab", "f3".
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace driver {

struct KeyChord {
  std::vector<int> modifiers;  // VK_SHIFT, VK_CONTROL, VK_MENU, in the order written
  int vk = 0;                  // the key itself (may be a modifier alone: "alt")
};

// Parses a chord; names are case-insensitive and joined by '+'. On a bad chord returns nothing
// and says why in *error.
std::optional<KeyChord> ParseKeyChord(const std::string& text, std::string* error);

// The virtual key for one key name ("a", "f4", "pagedown", "numpad7"); 0 when unknown.
int KeyNameToVk(const std::string& name);

}  // namespace driver
