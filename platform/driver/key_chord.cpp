/*
 * Turns a chord such as "ctrl+a" into virtual key codes. ParseKeyChord cuts the text at '+', looks
 * up the pieces with KeyNameToVk, keeps the last as the key and the ones before it as modifiers,
 * and stops at the first piece that does not fit. KeyNameToVk ignores case and tries a single
 * letter or digit, then the table of names, then the numbered keys. In the helpers and the lookup
 * alike, 0 means "no such key".
 */
#include "driver/key_chord.h"

#include "win16.h"

#include <algorithm>
#include <cctype>

namespace driver {

namespace {

struct NamedKey {
  const char* name;
  int vk;
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"return", VK_RETURN},   {"enter", VK_RETURN},     {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},      {"tab", VK_TAB},          {"backspace", VK_BACK},
    {"back", VK_BACK},       {"space", VK_SPACE},      {"delete", VK_DELETE},
    {"del", VK_DELETE},      {"insert", VK_INSERT},    {"ins", VK_INSERT},
    {"home", VK_HOME},       {"end", VK_END},          {"pageup", VK_PRIOR},
    {"pgup", VK_PRIOR},      {"prior", VK_PRIOR},      {"pagedown", VK_NEXT},
    {"pgdn", VK_NEXT},       {"next", VK_NEXT},        {"up", VK_UP},
    {"down", VK_DOWN},       {"left", VK_LEFT},        {"right", VK_RIGHT},
    {"shift", VK_SHIFT},     {"ctrl", VK_CONTROL},     {"control", VK_CONTROL},
    {"alt", VK_MENU},        {"menu", VK_MENU},        {"pause", VK_PAUSE},
    {"capslock", VK_CAPITAL}, {"numlock", VK_NUMLOCK}, {"multiply", VK_MULTIPLY},
    {"add", VK_ADD},         {"subtract", VK_SUBTRACT}, {"decimal", VK_DECIMAL},
    {"divide", VK_DIVIDE},
};
// clang-format on

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
  // negative, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsModifier(int vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// "f1".."f12", "numpad0".."numpad9": a prefix and a number in range.
int Numbered(const std::string& name, const std::string& prefix, int low, int high, int base) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string digits = name.substr(prefix.size());
  // Two digits at most also keep stoi below from overflowing, which would throw.
  if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return 0;
  // "f01" is refused, so a key has one numbered spelling; a single 0, as in "numpad0", passes.
  if (digits.size() == 2 && digits[0] == '0') return 0;
  int n = std::stoi(digits);
  // "f4" with low 1 gives VK_F1 + 3, which is VK_F4.
  return (n >= low && n <= high) ? base + (n - low) : 0;
}

}  // namespace

int KeyNameToVk(const std::string& raw) {
  std::string name = Lower(raw);
  if (name.size() == 1) {
    char c = name[0];
    // Windows gives letter and digit keys the codes of their upper-case ASCII characters, so "c"
    // becomes 'A' + 2.
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if (c >= '0' && c <= '9') return c;
    return 0;
  }
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.vk;
  if (int vk = Numbered(name, "f", 1, 12, VK_F1)) return vk;
  if (int vk = Numbered(name, "numpad", 0, 9, VK_NUMPAD0)) return vk;
  return 0;
}

std::optional<KeyChord> ParseKeyChord(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<KeyChord> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) return fail("a key is missing");
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    size_t plus = text.find('+', start);
    // "ctrl+a" gives "ctrl", then "a" from position 5. A '+' at either end leaves an empty name,
    // which the loop below refuses.
    names.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  KeyChord chord;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty()) return fail("\"" + text + "\" has an empty key name");
    int vk = KeyNameToVk(name);
    if (vk == 0) return fail("unknown key \"" + name + "\" in \"" + text + "\"");
    bool last = i + 1 == names.size();
    if (last) {
      chord.vk = vk;
    } else {
      if (!IsModifier(vk)) return fail("\"" + name + "\" in \"" + text + "\" is not shift, ctrl or alt");
      if (std::find(chord.modifiers.begin(), chord.modifiers.end(), vk) != chord.modifiers.end())
        return fail("\"" + text + "\" names \"" + name + "\" twice");
      chord.modifiers.push_back(vk);
    }
  }
  // The loop compares modifiers only with one another, so "ctrl+ctrl" gets this far. Codes are
  // compared, not spellings, so "ctrl+control" is caught too.
  if (std::find(chord.modifiers.begin(), chord.modifiers.end(), chord.vk) != chord.modifiers.end())
    return fail("\"" + text + "\" names \"" + names.back() + "\" twice");
  return chord;
}

}  // namespace driver
