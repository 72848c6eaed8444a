// Scripts for the driver: one command a line, '#' comments, texts with C-style escapes. The
// language is described, with examples, in docs/script-language.md.
#pragma once
#include "driver/session.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace driver {

enum class Op {
  Key,
  Type,
  Click,
  DoubleClick,
  ClickControl,
  DoubleClickControl,
  Drag,
  Move,
  MouseDown,
  MouseUp,
  Wheel,
  Idle,
  Wait,
  WaitWindow,
  ExpectTitle,
  ExpectWindow,
  ExpectNoWindow,
  ExpectText,
  ExpectPixel,
  ExpectExit,
  Dump,
  Screenshot,
  Resize,
  Close,
  Menu,
  MenuItem,
  SystemMenu,
};

struct Command {
  int line = 0;
  std::string source;  // the line as written
  Op op = Op::Idle;
  std::vector<int> numbers;  // coordinates, an id, milliseconds, an exit code, a colour
  std::string text;          // a chord, a text or title (Windows-1252), a file name (UTF-8)
  std::string item;          // menu: the item of the popup named by text (empty: the bar item alone)
};

// Parses one line that is neither blank nor a comment. False with *error saying why.
bool ParseCommand(const std::string& line, int line_number, Command* out, std::string* error);

struct Script {
  std::vector<Command> commands;
  std::vector<std::string> errors;  // "LINE: why", one for each bad line
};
Script ParseScript(const std::string& text);
// Reads and parses a script file; false with *error when it cannot be read.
bool LoadScript(const std::string& path, Script* script, std::string* error);

// Text as scripts write it: either the rest of the line (blanks around it dropped) or a quoted
// string that ends the line. Escapes: \n \r \t \\ \" \xHH. With to_cp1252 the UTF-8 of the
// script is turned into Windows-1252 (\xHH is then a Windows-1252 byte); else bytes are kept.
bool ParseText(const std::string& rest, bool to_cp1252, std::string* out, std::string* error);

// Runs the commands in order and stops at the first that fails, printing where it was, what
// was expected and what was found to err. dump prints to out. True when every command succeeded.
bool RunCommands(Session& session, const std::vector<Command>& commands, const std::string& script_name,
                 std::ostream& out, std::ostream& err);

}  // namespace driver
