/*
 * Reads a script into a list of commands and a list of error messages. LoadScript takes in the
 * file within a size limit, ParseScript cuts it into numbered lines, and ParseCommand picks the
 * command from a table and checks its arguments, so that a runner can index the numbers without
 * checking them again. Texts pass through ParseText and Unescape, which handle quotes, escapes and
 * the change to Windows-1252. The parsers return false with a message in *error, often through the
 * comma operator: the message is assigned, then false is the value returned.
 */
#include "driver/script.h"

#include "driver/key_chord.h"
#include "host/host.h"
#include "kernel/codepage.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

namespace driver {

namespace {

constexpr size_t kMaxScriptBytes = 16u << 20;
constexpr size_t kMaxLineBytes = 64u << 10;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A text of nothing but blanks comes back empty, since the first loop then runs b up to e.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseInt(const std::string& word, int* out) {
  // The lowest 32-bit value, -2147483648, takes 11 characters, so 12 are enough for the whole
  // range.
  if (word.empty() || word.size() > 12) return false;
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  errno = 0;
  long v = std::strtol(word.c_str(), nullptr, 10);
  // Where long has 64 bits, strtol accepts values that do not fit an int, so the range is checked
  // as well as errno.
  if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of a UTF-8 sequence, told from its first byte. A byte that cannot start a sequence counts
// as 1, so Unescape still moves forward over malformed input.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Unescapes text[begin, end).
bool Unescape(const std::string& text, size_t begin, size_t end, bool to_cp1252, std::string* out, std::string* error) {
  out->clear();
  for (size_t i = begin; i < end;) {
    char c = text[i];
    if (c == '\\') {
      if (i + 1 >= end) return *error = "a text ends in a lone backslash", false;
      char e = text[i + 1];
      // From here i is past the escape letter; \x reads its two digits from this position and
      // moves on again.
      i += 2;
      switch (e) {
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case 'b': *out += '\b'; break;
        case '\\': *out += '\\'; break;
        case '"': *out += '"'; break;
        case 'x': {
          // The bound is end, not the size of the text, so a closing quote is not taken for a
          // digit. "\x41" gives 4 * 16 + 1 = 65, and the byte goes out without conversion even
          // when to_cp1252 is set.
          int hi = i < end ? HexDigit(text[i]) : -1;
          int lo = i + 1 < end ? HexDigit(text[i + 1]) : -1;
          if (hi < 0 || lo < 0) return *error = "\\x needs two hex digits", false;
          *out += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default: return *error = std::string("unknown escape \\") + e, false;
      }
      continue;
    }
    // A sequence cut short by the end of the text is limited to the bytes that are there.
    size_t n = std::min(Utf8Length(static_cast<unsigned char>(c)), end - i);
    std::string sequence = text.substr(i, n);
    i += n;
    if (!to_cp1252) {
      *out += sequence;
      continue;
    }
    // Converting one character at a time lets the message name the one that has no Windows-1252
    // form.
    std::string converted = kernel::Utf8ToCp1252(sequence);
    if (converted.size() != 1)
      return *error = "\"" + sequence + "\" has no Windows-1252 form (write it as \\xHH)", false;
    *out += converted;
  }
  return true;
}

struct Syntax {
  const char* word;
  Op op;
};

constexpr Syntax kCommands[] = {
    {"key", Op::Key},
    {"type", Op::Type},
    {"click", Op::Click},
    {"dblclick", Op::DoubleClick},
    {"drag", Op::Drag},
    {"move", Op::Move},
    {"mousedown", Op::MouseDown},
    {"mouseup", Op::MouseUp},
    {"wheel", Op::Wheel},
    {"idle", Op::Idle},
    {"wait", Op::Wait},
    {"wait-window", Op::WaitWindow},
    {"expect-title", Op::ExpectTitle},
    {"expect-window", Op::ExpectWindow},
    {"expect-no-window", Op::ExpectNoWindow},
    {"expect-text", Op::ExpectText},
    {"expect-pixel", Op::ExpectPixel},
    {"expect-exit", Op::ExpectExit},
    {"dump", Op::Dump},
    {"screenshot", Op::Screenshot},
    {"resize", Op::Resize},
    {"close", Op::Close},
    {"menu", Op::Menu},
    {"menu-item", Op::MenuItem},
    {"sysmenu", Op::SystemMenu},
};

// Appends exactly count numbers to *out, or fails. A failure part of the way can leave some
// numbers behind, which does no harm in ParseCommand because it drops its command then.
bool ParseNumbers(const std::string& word, const std::string& rest, size_t count, const char* shape,
                  std::vector<int>* out, std::string* error) {
  std::vector<std::string> words = Words(rest);
  if (words.size() != count) return *error = word + " needs " + shape, false;
  for (const std::string& w : words) {
    int v;
    if (!ParseInt(w, &v)) return *error = word + ": \"" + w + "\" is not a whole number", false;
    out->push_back(v);
  }
  return true;
}

// The part after '#' goes through ParseInt, so a sign is accepted: "#-1" is an id as well.
bool ParseId(const std::string& word, const std::string& token, int* id, std::string* error) {
  if (token.size() < 2 || token[0] != '#' || !ParseInt(token.substr(1), id))
    return *error = word + ": \"" + token + "\" is not a control id such as #10382", false;
  return true;
}

}  // namespace

bool ParseText(const std::string& rest, bool to_cp1252, std::string* out, std::string* error) {
  std::string trimmed = Trim(rest);
  // Without an opening quote the whole trimmed text counts, and quotes further in are ordinary
  // characters: say "hi" keeps both of its quotes.
  if (trimmed.empty() || trimmed[0] != '"') return Unescape(trimmed, 0, trimmed.size(), to_cp1252, out, error);
  size_t close = std::string::npos;
  for (size_t i = 1; i < trimmed.size(); ++i) {
    if (trimmed[i] == '\\') {
      ++i;
      continue;
    }
    if (trimmed[i] == '"') {
      close = i;
      break;
    }
  }
  if (close == std::string::npos) return *error = "a quoted text has no closing quote", false;
  if (close + 1 != trimmed.size()) return *error = "there is more after the closing quote", false;
  return Unescape(trimmed, 1, close, to_cp1252, out, error);
}

// Builds the command in a local and moves it to *out at the very end, so a failed parse leaves
// *out as it was.
bool ParseCommand(const std::string& raw_line, int line_number, Command* out, std::string* error) {
  std::string line = Trim(raw_line);
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string word = line.substr(0, end);
  std::string rest = line.substr(end);

  const Syntax* syntax = nullptr;
  for (const Syntax& s : kCommands)
    if (word == s.word) syntax = &s;
  if (!syntax) return *error = "unknown command \"" + word + "\"", false;

  Command c;
  c.line = line_number;
  c.source = line;
  c.op = syntax->op;
  // Split for the commands that count words. Those that take a text use rest instead, which keeps
  // the blanks inside the text.
  std::vector<std::string> words = Words(rest);
  switch (c.op) {
    case Op::Key: {
      if (words.size() != 1) return *error = "key needs one chord, such as ctrl+a or alt+f4", false;
      std::string why;
      // The chord is parsed here just to report a bad one before the script runs; the command
      // keeps the text, and Session::Key parses it again.
      if (!ParseKeyChord(words[0], &why)) return *error = "key: " + why, false;
      c.text = words[0];
      break;
    }
    case Op::Type:
      if (!ParseText(rest, true, &c.text, error)) return false;
      if (c.text.empty()) return *error = "type needs a text", false;
      break;
    case Op::Click:
    case Op::DoubleClick:
      // "click #10382" becomes ClickControl with the one number 10382, while "click 10 20" stays
      // Click with two.
      if (words.size() == 1 && !words[0].empty() && words[0][0] == '#') {
        int id;
        if (!ParseId(word, words[0], &id, error)) return false;
        c.op = c.op == Op::Click ? Op::ClickControl : Op::DoubleClickControl;
        c.numbers.push_back(id);
      } else if (!ParseNumbers(word, rest, 2, "X Y or #ID", &c.numbers, error)) {
        return false;
      }
      break;
    case Op::Drag:
      if (!ParseNumbers(word, rest, 4, "X1 Y1 X2 Y2", &c.numbers, error)) return false;
      break;
    case Op::Move:
    case Op::MouseDown:
    case Op::MouseUp:
      if (!ParseNumbers(word, rest, 2, "X Y", &c.numbers, error)) return false;
      break;
    case Op::Resize:
      if (!ParseNumbers(word, rest, 2, "W H", &c.numbers, error)) return false;
      break;
    case Op::Wheel:
      if (!ParseNumbers(word, rest, 3, "X Y NOTCHES", &c.numbers, error)) return false;
      if (c.numbers[2] == 0) return *error = "wheel: 0 notches is no turn", false;
      break;
    case Op::Wait:
      if (!ParseNumbers(word, rest, 1, "a time in milliseconds", &c.numbers, error)) return false;
      if (c.numbers[0] < 0) return *error = "wait: a time cannot be negative", false;
      break;
    case Op::Menu: {
      // "File > Save As...": a bar item, then an item of its popup.
      std::string trimmed = Trim(rest);
      // The split comes before unescaping, so a '>' that belongs to a name has to be written \x3E.
      size_t arrow = trimmed.find('>');
      // With no arrow the position is npos and substr takes the whole text. The two halves are
      // parsed separately, so each may have its own quotes.
      if (!ParseText(trimmed.substr(0, arrow), true, &c.text, error)) return false;
      if (arrow != std::string::npos && !ParseText(trimmed.substr(arrow + 1), true, &c.item, error)) return false;
      // "menu File" is complete and leaves item empty; "menu File >" promises an item and is
      // refused.
      if (c.text.empty() || (arrow != std::string::npos && c.item.empty()))
        return *error = "menu needs a bar item and maybe one of its items, such as: menu File > Open...", false;
      break;
    }
    case Op::MenuItem:
      if (!ParseText(rest, true, &c.text, error)) return false;
      if (c.text.empty()) return *error = "menu-item needs the text of an item", false;
      break;
    case Op::Idle:
    case Op::Dump:
    case Op::Close:
    case Op::SystemMenu:
      if (!words.empty()) return *error = word + " takes nothing after it", false;
      break;
    case Op::WaitWindow:
    case Op::ExpectTitle:
    case Op::ExpectWindow:
    case Op::ExpectNoWindow:
      // An empty text is allowed here: "expect-title" with nothing after it expects an empty
      // title.
      if (!ParseText(rest, true, &c.text, error)) return false;
      break;
    case Op::ExpectText: {
      std::string trimmed = Trim(rest);
      size_t blank = 0;
      while (blank < trimmed.size() && !IsBlank(trimmed[blank])) ++blank;
      if (trimmed.empty()) return *error = "expect-text needs #ID and a text", false;
      int id;
      if (!ParseId(word, trimmed.substr(0, blank), &id, error)) return false;
      c.numbers.push_back(id);
      // No text after the id means that the control is expected to be empty.
      if (!ParseText(trimmed.substr(blank), true, &c.text, error)) return false;
      break;
    }
    case Op::ExpectPixel: {
      if (words.size() != 3) return *error = "expect-pixel needs X Y RRGGBB", false;
      if (!ParseNumbers(word, words[0] + " " + words[1], 2, "X Y RRGGBB", &c.numbers, error)) return false;
      const std::string& hex = words[2];
      int rgb = 0;
      bool ok = hex.size() == 6;
      for (size_t i = 0; ok && i < hex.size(); ++i) {
        int d = HexDigit(hex[i]);
        ok = d >= 0;
        // Six digits of 4 bits fill 24 bits, so an int holds the value; "000110" gives 1 * 16 * 16
        // + 1 * 16 = 272. A bad digit adds -1 here, but ok is false by then and the value is
        // dropped.
        rgb = rgb * 16 + d;
      }
      if (!ok) return *error = "expect-pixel: \"" + hex + "\" is not a colour such as C0C0C0", false;
      c.numbers.push_back(rgb);
      break;
    }
    case Op::ExpectExit:
      // With no number given, numbers stays empty, and RunOne turns that into "any exit code".
      if (!words.empty() && !ParseNumbers(word, rest, 1, "an exit code or nothing", &c.numbers, error)) return false;
      break;
    case Op::Screenshot:
      // The file name keeps its UTF-8 bytes, but escapes still apply, so a backslash in a path is
      // written twice.
      if (!ParseText(rest, false, &c.text, error)) return false;
      if (c.text.empty()) return *error = "screenshot needs a file name", false;
      break;
    case Op::ClickControl:
    case Op::DoubleClickControl: break;  // made from click and dblclick above
  }
  *out = std::move(c);
  return true;
}

// Goes on after a bad line, so one pass reports the errors of the whole script. Blank and comment
// lines are skipped but still counted, which keeps the numbers in step with an editor.
Script ParseScript(const std::string& text) {
  Script script;
  size_t start = 0;
  // A byte-order mark from an editor is no command.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  // After the last line start becomes size + 1 and ends the loop. For a text of 3 bytes with a
  // newline at 1, start runs 0, 2, 4.
  for (int number = 1; start <= text.size(); ++number) {
    size_t newline = text.find('\n', start);
    size_t stop = newline == std::string::npos ? text.size() : newline;
    std::string line = text.substr(start, stop - start);
    start = stop + 1;
    // Lines that end in CR LF leave the CR behind after the cut at LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineBytes) {
      script.errors.push_back(std::to_string(number) + ": the line is longer than " + std::to_string(kMaxLineBytes) +
                              " bytes");
      continue;
    }
    std::string trimmed = Trim(line);
    // '#' makes a comment only as the first character that is not blank; in "click #5" it belongs
    // to the id.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    Command c;
    std::string error;
    if (ParseCommand(trimmed, number, &c, &error))
      script.commands.push_back(std::move(c));
    else
      script.errors.push_back(std::to_string(number) + ": " + error);
  }
  return script;
}

bool LoadScript(const std::string& path, Script* script, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return *error = "cannot read the script " + path, false;
  std::string text;
  char buffer[65536];
  // The last block is usually short and sets the stream's fail state, so gcount is what keeps its
  // bytes from being lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Checked while reading, so a huge file is given up at most one buffer past the limit.
    if (text.size() > kMaxScriptBytes)
      return *error = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes", false;
  }
  // The loop also ends at a read error; bad() tells that from the plain end of the file.
  if (in.bad()) return *error = "cannot read the script " + path, false;
  *script = ParseScript(text);
  return true;
}

}  // namespace driver
