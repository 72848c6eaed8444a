// Reading help files: finding them beside the program, and parsing their topics.
#include "help/help_file.h"

#include "kernel/ansi_chars.h"
#include "kernel/kernel_internal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace help {

namespace {

namespace fs = std::filesystem;

// Finds a help file on disk, reads it whole and parses it into topics, paragraphs and spans.
// LoadHelpFile drives this: LocateHelpFile turns the program's name for the file into a host path,
// and ParseHelpText goes through the text line by line, with AddText splitting each line of prose
// into plain text and jumps. Jump targets are collected on the way and checked at the end, because
// a jump may name a topic further down. Failures come back as false with a message, and the parser
// hands over its result only when the whole text is good.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks and tabs only; a string of nothing else gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A context number: decimal digits that fit 32 bits. Leaves `rest` after the number's blanks.
bool ReadNumber(const std::string& s, size_t* pos, DWORD* out) {
  size_t i = *pos;
  unsigned long long v = 0;
  size_t start = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + static_cast<unsigned>(s[i] - '0');
    // Tested after each digit, so v stays far below the 64-bit limit. On failure neither *pos nor
    // *out is touched; on success *pos is at the first character that is not a digit, and the
    // caller decides what may follow.
    if (v > 0xFFFFFFFFull) return false;
    ++i;
  }
  if (i == start) return false;
  *out = static_cast<DWORD>(v);
  *pos = i;
  return true;
}

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// One line of text into spans, appended to the paragraph.
bool AddText(const std::string& line, int number, Paragraph* p, std::string* error) {
  // Adds to the last span when that is plain text, so several lines without a jump make one span;
  // after a jump a new span begins.
  auto append_plain = [p](const std::string& text) {
    if (text.empty()) return;
    if (!p->spans.empty() && !p->spans.back().jump)
      p->spans.back().text += text;
    else
      p->spans.push_back(Span{text, false, 0});
  };
  // Lines of one paragraph join with a blank.
  if (!p->spans.empty()) append_plain(" ");
  std::string plain;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '{' && i + 1 < line.size() && line[i + 1] == '{') {
      plain += '{';
      ++i;
      continue;
    }
    if (c != '{') {
      plain += c;
      continue;
    }
    // The search for the closing brace stays within this line, so a jump cannot run over a line
    // end.
    size_t close = line.find('}', i);
    if (close == std::string::npos) {
      *error = LineError(number, "a jump without its closing brace");
      return false;
    }
    std::string inside = line.substr(i + 1, close - i - 1);
    // The last bar separates text from number, so the text may hold bars itself: {A|B|520} shows
    // "A|B" and opens 520.
    size_t bar = inside.rfind('|');
    DWORD target = 0;
    size_t pos = bar == std::string::npos ? 0 : bar + 1;
    // Requiring pos at the end refuses anything after the number, a blank included; bar == 0
    // refuses a jump without text.
    if (bar == std::string::npos || bar == 0 || !ReadNumber(inside, &pos, &target) || pos != inside.size()) {
      *error = LineError(number, "a jump must read {text|number}: {" + inside + "}");
      return false;
    }
    // The text before the jump has to go in first, or the spans would be out of reading order.
    append_plain(plain);
    plain.clear();
    p->spans.push_back(Span{inside.substr(0, bar), true, target});
    // The loop's own ++i then steps past the brace.
    i = close;
  }
  append_plain(plain);
  return true;
}

// A jump still to be checked, with its line for the error message.
struct PendingJump {
  DWORD target;
  int line;
};

// The link /proc/self/exe names the running program's file, whatever the current directory is.
// Empty when it cannot be read, and the callers then leave out the folders beside the program.
std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return exe.parent_path().string();
}

// The error_code form keeps a missing or unreadable path from throwing; it counts as no file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

std::string Topic::PlainText() const {
  std::string out;
  for (const Paragraph& p : paragraphs) {
    if (!out.empty()) out += '\n';
    for (const Span& s : p.spans) out += s.text;
  }
  return out;
}

// The pointer leads into `topics`, so it is good only until that vector changes or the HelpFile is
// moved or destroyed.
const Topic* HelpFile::Find(DWORD context) const {
  for (const Topic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

const Topic* HelpFile::Contents() const {
  const Topic* t = Find(contents);
  return t ? t : (topics.empty() ? nullptr : &topics.front());
}

// Cuts at the last backslash, slash or colon. A null name, or one that ends in a separator, gives
// an empty key.
std::string HelpFileKey(const char* name) {
  if (!name) return std::string();
  std::string s = name;
  size_t cut = s.find_last_of("\\/:");
  if (cut != std::string::npos) s = s.substr(cut + 1);
  return Upper(s);
}

bool ParseHelpText(const std::string& text, HelpFile* out, std::string* error) {
  // Filled here and moved to *out at the end, so a failure leaves *out unchanged. `error` must not
  // be null: the failure paths write to it unchecked.
  HelpFile file;
  std::map<DWORD, int> seen;  // context -> line of its topic
  std::vector<PendingJump> jumps;
  bool have_contents = false;
  int contents_line = 0;
  // Points into file.topics, and `paragraph` into the topic's own vector. Adding an element can
  // move the others, so both are set anew after a push_back, and a new topic clears `paragraph`.
  Topic* topic = nullptr;
  Paragraph* paragraph = nullptr;  // the one being filled; nullptr after a blank line
  std::vector<std::string> lines;
  // Text that ends with a newline gives one last empty line, which does no more than end the
  // paragraph.
  for (size_t start = 0;;) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t index = 0; index < lines.size(); ++index) {
    int number = static_cast<int>(index) + 1;
    std::string line = lines[index];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped before the test for a blank line, so a remark in the middle of a paragraph does not
    // split it.
    if (!line.empty() && line[0] == ';') continue;
    if (Trim(line).empty()) {
      paragraph = nullptr;
      continue;
    }
    // Tested on the untrimmed line: a directive must begin in the first column, and an indented
    // "@" is ordinary text.
    if (line[0] == '@') {
      size_t space = line.find(' ');
      // Without a space, `space` is npos and substr takes the whole line, which is right for a
      // directive that stands alone.
      std::string directive = line.substr(0, space);
      std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
      if (directive == "@title") {
        file.title = rest;
      } else if (directive == "@contents") {
        size_t pos = 0;
        if (!ReadNumber(rest, &pos, &file.contents) || pos != rest.size()) {
          *error = LineError(number, "@contents needs a context number");
          return false;
        }
        have_contents = true;
        contents_line = number;
      } else if (directive == "@topic") {
        size_t pos = 0;
        DWORD context = 0;
        if (!ReadNumber(rest, &pos, &context)) {
          *error = LineError(number, "@topic needs a context number and a title");
          return false;
        }
        // For "310 Add..." pos is 3, and trimming the remainder leaves "Add...".
        std::string title = Trim(rest.substr(pos));
        if (title.empty()) {
          *error = LineError(number, "topic " + std::to_string(context) + " has no title");
          return false;
        }
        if (seen.count(context)) {
          *error = LineError(
              number, "topic " + std::to_string(context) + " is already on line " + std::to_string(seen[context]));
          return false;
        }
        seen[context] = number;
        file.topics.push_back(Topic{context, title, {}});
        topic = &file.topics.back();
        paragraph = nullptr;
      } else {
        *error = LineError(number, "unknown directive " + directive);
        return false;
      }
      continue;
    }
    if (!topic) {
      *error = LineError(number, "text before the first @topic");
      return false;
    }
    std::string content = Trim(line);
    // The line is already trimmed, so a "- " with nothing after it has become "-" and counts as
    // text, not as a bullet.
    bool bullet = content.size() >= 2 && content[0] == '-' && content[1] == ' ';
    if (bullet) content = Trim(content.substr(2));
    // A bullet opens a paragraph even without a blank line before it; the lines after it that have
    // no "- " of their own continue the bullet.
    if (!paragraph || bullet) {
      topic->paragraphs.push_back(Paragraph{{}, bullet});
      paragraph = &topic->paragraphs.back();
    }
    // Only the spans from here on came from this line, so a jump is recorded once and with the
    // right line number.
    size_t before = paragraph->spans.size();
    if (!AddText(content, number, paragraph, error)) return false;
    for (size_t i = before; i < paragraph->spans.size(); ++i)
      if (paragraph->spans[i].jump) jumps.push_back({paragraph->spans[i].target, number});
  }
  if (file.topics.empty()) {
    *error = "the file has no topics";
    return false;
  }
  // This can only be checked now that `seen` holds every topic, those after the jump included.
  for (const PendingJump& j : jumps)
    if (!seen.count(j.target)) {
      *error = LineError(j.line, "a jump to topic " + std::to_string(j.target) + ", which the file does not have");
      return false;
    }
  if (have_contents && !seen.count(file.contents)) {
    *error = LineError(contents_line, "the contents topic " + std::to_string(file.contents) + " is not in the file");
    return false;
  }
  if (!have_contents) file.contents = file.topics.front().context;
  *out = std::move(file);
  return true;
}

std::string LocateHelpFile(const char* name) {
  if (!name || !*name) return std::string();
  std::string given = name;
  std::string key = HelpFileKey(name);
  if (key.empty()) return std::string();
  // A name with a drive or directory is looked for only there: when it is not found, the help
  // folders below are not tried.
  if (given.find_first_of("\\/:") != std::string::npos) {
    kernel::ResolvedPath resolved;
    if (kernel::ResolveDosPath(name, &resolved) == kernel::kDosOk) {
      if (resolved.exists && IsFile(resolved.host)) return resolved.host;
      // The name as given did not lead to a file, so the same directory is searched for the name
      // with ".txt" added: SONAFILE.HLP is looked up as SONAFILE.HLP.txt.
      fs::path dir = fs::path(resolved.host).parent_path();
      std::string with_ext = kernel::FindInDirectory(dir.string(), key + ".txt");
      if (IsFile(with_ext)) return with_ext;
    }
    return std::string();
  }
  // Searched in the order they are added; the first folder that has the file wins.
  std::vector<std::string> dirs;
  std::string exe = ExecutableDir();
  if (!exe.empty()) {
    dirs.push_back((fs::path(exe) / "help").string());
    dirs.push_back(exe);
#ifdef SONAFILE_HELP_FROM_BIN
    dirs.push_back((fs::path(exe) / SONAFILE_HELP_FROM_BIN).lexically_normal().string());  // installed
#endif
  }
#if defined(SONAFILE_SOURCE_DIR) && defined(SONAFILE_BUILD_DIR)
  // Only a program still in its build tree reads the sources' help: an installed one must never
  // depend on a checkout that may change or go.
  const std::string build = SONAFILE_BUILD_DIR;
  // The character after the prefix must be a slash, or a sibling such as /src/build2 would pass
  // for /src/build.
  if (exe.compare(0, build.size(), build) == 0 && (exe.size() == build.size() || exe[build.size()] == '/'))
    dirs.push_back((fs::path(SONAFILE_SOURCE_DIR) / "resources" / "help").string());
#endif
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    std::string path = kernel::FindInDirectory(dir, key + ".txt");
    if (IsFile(path)) return path;
  }
  return std::string();
}

bool LoadHelpFile(const char* name, HelpFile* out, std::string* error) {
  std::string key = HelpFileKey(name);
  std::string path = LocateHelpFile(name);
  if (path.empty()) {
    *error = "Cannot find the help file " + (key.empty() ? std::string("(no name)") : key) + ".";
    return false;
  }
  std::error_code ec;
  // The size is checked before the buffer is made, so an oversized file costs no memory.
  uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    *error = "Cannot read the help file " + key + ": " + ec.message() + ".";
    return false;
  }
  if (size > kMaxHelpFileBytes) {
    *error = "The help file " + key + " is too large to read.";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // read fails when it gets fewer bytes than asked for, so a file that shrank since its size was
  // taken is reported and not parsed in part.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    *error = "Cannot read the help file " + key + ": " + std::strerror(errno) + ".";
    return false;
  }
  std::string why;
  if (!ParseHelpText(text, out, &why)) {
    *error = "The help file " + key + " is damaged (" + why + ").";
    return false;
  }
  // Must follow the parse, which replaces the whole of *out, name included.
  out->name = key;
  return true;
}

}  // namespace help
