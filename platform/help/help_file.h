// Help files: plain text that ships beside the program, one topic per context number.
//
//   ; a remark
//   @title Sonafile Help          the viewer's caption while it shows this file
//   @contents 610                 the topic HELP_INDEX shows (else the first topic)
//   @topic 310 Add...             a topic: its context number and its title
//   Lines of text; a blank line ends a paragraph. A line that begins with "- " starts a
//   paragraph of its own with a bullet. {Sort...|520} is a jump: the text "Sort..." that opens
//   topic 520. "{{" is a brace of its own.
//
// The text is Windows-1252, as the program's own texts are.
#pragma once
#include "win16_base.h"

#include <string>
#include <vector>

namespace help {

struct Span {
  std::string text;
  bool jump = false;
  DWORD target = 0;  // the context a jump opens
};

struct Paragraph {
  std::vector<Span> spans;
  bool bullet = false;
};

struct Topic {
  DWORD context = 0;
  std::string title;
  std::vector<Paragraph> paragraphs;
  // The paragraphs as plain text, one line each, jumps shown by their text.
  std::string PlainText() const;
};

struct HelpFile {
  std::string name;   // as the program named it, upper case: "SONAFILE.HLP"
  std::string title;  // "@title", or empty
  DWORD contents = 0;
  std::vector<Topic> topics;
  const Topic* Find(DWORD context) const;
  const Topic* Contents() const;  // nullptr only for a file without topics
};

// Help files larger than this are refused rather than read.
inline constexpr size_t kMaxHelpFileBytes = 1 << 20;

// Parses the text. False with a message that names the line ("line 12: ...") when the text is
// not a help file: a line of text outside a topic, a topic without a number or title, a context
// used twice, a jump without its number or to a topic the file lacks, an unknown directive.
bool ParseHelpText(const std::string& text, HelpFile* out, std::string* error);

// The help file the program names ("SONAFILE.HLP", or a path in DOS form) as a host path:
// NAME.txt (in any case) in the folder "help" beside the executable, beside the executable
// itself, in share/sonafile/help of an installed program, or (for a program still in its build
// tree) in resources/help of the source tree; a name with a drive or directory is looked up as
// given, with or without ".txt". Empty when there is none.
std::string LocateHelpFile(const char* name);

// Finds, reads and parses. False with a message for the user when the file is missing,
// unreadable, too large or malformed.
bool LoadHelpFile(const char* name, HelpFile* out, std::string* error);

// The upper-case file part of a help file name: "c:\x\sonafile.hlp" gives "SONAFILE.HLP".
std::string HelpFileKey(const char* name);

}  // namespace help
