// Playing a parsed script at a session.
#include "driver/script.h"

#include <ostream>

namespace driver {

namespace {

// Maps a command to its session call and passes on the result. The indexes into n are not checked:
// they rely on ParseCommand having stored the right count for the op, so commands built by hand
// must keep to the same counts.
bool RunOne(Session& s, const Command& c, std::ostream& out) {
  const std::vector<int>& n = c.numbers;
  switch (c.op) {
    case Op::Key: return s.Key(c.text);
    case Op::Type: return s.Type(c.text);
    case Op::Click: return s.Click(n[0], n[1]);
    case Op::DoubleClick: return s.DoubleClick(n[0], n[1]);
    case Op::ClickControl: return s.ClickControl(n[0]);
    case Op::DoubleClickControl: return s.DoubleClickControl(n[0]);
    case Op::Drag: return s.Drag(n[0], n[1], n[2], n[3]);
    case Op::Move: return s.MouseMove(n[0], n[1]);
    case Op::MouseDown: return s.MouseDown(n[0], n[1]);
    case Op::MouseUp: return s.MouseUp(n[0], n[1]);
    case Op::Wheel: return s.Wheel(n[0], n[1], n[2]);
    case Op::Idle: return s.Idle();
    // ParseCommand has refused negative times, so the cast cannot turn one into a huge wait.
    case Op::Wait: return s.Wait(static_cast<uint32_t>(n[0]));
    case Op::WaitWindow: return s.WaitWindow(c.text);
    case Op::ExpectTitle: return s.ExpectTitle(c.text);
    case Op::ExpectWindow: return s.ExpectWindow(c.text);
    case Op::ExpectNoWindow: return s.ExpectNoWindow(c.text);
    case Op::ExpectText: return s.ExpectText(n[0], c.text);
    case Op::ExpectPixel: return s.ExpectPixel(n[0], n[1], static_cast<uint32_t>(n[2]));
    case Op::ExpectExit: return s.ExpectExit(n.empty() ? std::nullopt : std::optional<int>(n[0]));
    case Op::Dump: {
      // A dump succeeds even when there is nothing to show, for instance after the program has
      // ended.
      std::string tree = s.Dump();
      out << (tree.empty() ? "(no windows)\n" : tree);
      out.flush();
      return true;
    }
    case Op::Screenshot: return s.Screenshot(c.text);
    case Op::Resize: return s.Resize(n[0], n[1]);
    case Op::Close: return s.Close();
    case Op::Menu: return s.ChooseMenu(c.text, c.item);
    case Op::MenuItem: return s.ClickOpenMenuItem(c.text);
    case Op::SystemMenu: return s.ClickSystemMenu();
  }
  // The switch names every Op and has no default, so a compiler can warn when a new one is not
  // handled; this line is for values outside the enum.
  return false;
}

}  // namespace

bool RunCommands(Session& session, const std::vector<Command>& commands, const std::string& script_name,
                 std::ostream& out, std::ostream& err) {
  // Stops at the first failure, since later commands build on the state that earlier ones left. An
  // empty list succeeds.
  for (const Command& c : commands) {
    if (RunOne(session, c, out)) continue;
    // Prints "name:12: click 5 5", then the session's reason on an indented line.
    err << script_name << ":" << c.line << ": " << c.source << "\n  " << session.Error() << "\n";
    err.flush();
    return false;
  }
  return true;
}

}  // namespace driver
