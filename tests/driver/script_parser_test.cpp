/*
 * Checks the script language from one line up to a whole text. ParseCommand turns a line into an
 * operation with its numbers and texts, or refuses it with a reason. ParseScript applies the same
 * rules to a text, leaves out blanks and comments, and keeps good commands and errors in two
 * lists, both with line numbers. Quote and ParseText are checked as a pair, since what one writes
 * the other must read back unchanged.
 */
#include "driver/script.h"

#include <gtest/gtest.h>

namespace {

using driver::Command;
using driver::Op;

// One line and what ParseCommand must make of it. Fields a command has no use for must stay empty;
// item is filled just by a menu line with a second part after the >.
struct Good {
  const char* line;
  Op op;
  std::vector<int> numbers;
  std::string text;
  std::string item = "";
};

TEST(ScriptParser, ReadsEveryCommandAndItsArguments) {
  // Blanks around a plain text are dropped, while quotes around the whole text keep them and are
  // themselves removed; quotes further in are ordinary characters. A # before the number selects
  // the control form of click and dblclick. An expect-exit without a number leaves numbers empty,
  // which keeps it apart from expect-exit 0.
  const Good cases[] = {
      {"key ctrl+a", Op::Key, {}, "ctrl+a"},
      {"key   Alt+F4  ", Op::Key, {}, "Alt+F4"},
      {"type Hello, world", Op::Type, {}, "Hello, world"},
      {"type   leading blanks go, trailing too   ", Op::Type, {}, "leading blanks go, trailing too"},
      {"type \"  kept  \"", Op::Type, {}, "  kept  "},
      {"type a \"quote\" inside", Op::Type, {}, "a \"quote\" inside"},
      {"type \\nCan't open 'X'\\t\\\\ \\\" \\x41\\xe9", Op::Type, {}, "\nCan't open 'X'\t\\ \" A\xE9"},
      {"type ab\\bc", Op::Type, {}, "ab\bc"},                           // Backspace, as the language's page says
      {"type caf\xC3\xA9 \xE2\x82\xAC", Op::Type, {}, "caf\xE9 \x80"},  // UTF-8 in, Windows-1252 out
      {"click 10 20", Op::Click, {10, 20}, ""},
      {"click #10382", Op::ClickControl, {10382}, ""},
      {"dblclick #-1", Op::DoubleClickControl, {-1}, ""},
      {"dblclick 5 6", Op::DoubleClick, {5, 6}, ""},
      {"drag 1 2 3 4", Op::Drag, {1, 2, 3, 4}, ""},
      {"move 7 8", Op::Move, {7, 8}, ""},
      {"mousedown 7 8", Op::MouseDown, {7, 8}, ""},
      {"mouseup 7 8", Op::MouseUp, {7, 8}, ""},
      {"wheel 100 200 -3", Op::Wheel, {100, 200, -3}, ""},
      {"idle", Op::Idle, {}, ""},
      {"wait 1500", Op::Wait, {1500}, ""},
      {"wait-window Sonafile - Untitled", Op::WaitWindow, {}, "Sonafile - Untitled"},
      {"expect-title Sonafile - ROCK.SFD", Op::ExpectTitle, {}, "Sonafile - ROCK.SFD"},
      {"expect-title \"\"", Op::ExpectTitle, {}, ""},
      {"expect-window Open", Op::ExpectWindow, {}, "Open"},
      {"expect-no-window Open", Op::ExpectNoWindow, {}, "Open"},
      {"expect-text #3 \\nCan't open 'A B'", Op::ExpectText, {3}, "\nCan't open 'A B'"},
      {"expect-text #3", Op::ExpectText, {3}, ""},
      {"expect-pixel 0 767 c0C0c0", Op::ExpectPixel, {0, 767, 0xC0C0C0}, ""},
      {"expect-exit", Op::ExpectExit, {}, ""},
      {"expect-exit 0", Op::ExpectExit, {0}, ""},
      {"dump", Op::Dump, {}, ""},
      {"screenshot shots/caf\xC3\xA9.png", Op::Screenshot, {}, "shots/caf\xC3\xA9.png"},  // file names stay UTF-8
      {"resize 800 600", Op::Resize, {800, 600}, ""},
      {"close", Op::Close, {}, ""},
      {"menu File > Save As...", Op::Menu, {}, "File", "Save As..."},
      {"menu Help", Op::Menu, {}, "Help"},
      {"menu-item Close", Op::MenuItem, {}, "Close"},
      {"sysmenu", Op::SystemMenu, {}, ""},
  };
  for (const Good& g : cases) {
    SCOPED_TRACE(g.line);
    // A fresh Command for each line, so that numbers or text from the line before can't make a
    // check pass.
    Command c;
    std::string error;
    // The 4 is an arbitrary line number that has to come back in c.line.
    ASSERT_TRUE(driver::ParseCommand(g.line, 4, &c, &error)) << error;
    EXPECT_EQ(c.op, g.op);
    EXPECT_EQ(c.numbers, g.numbers);
    EXPECT_EQ(c.text, g.text);
    EXPECT_EQ(c.item, g.item);
    EXPECT_EQ(c.line, 4);
  }
}

TEST(ScriptParser, RefusesBadLinesSayingWhy) {
  // Each second string is a fragment of the message, so the wording around it may change without
  // breaking the test.
  const std::pair<const char*, const char*> cases[] = {
      {"clik 10 20", "unknown command \"clik\""},
      {"key", "key needs one chord"},
      {"key ctrl+", "empty key name"},
      {"key ctrl+banana", "unknown key \"banana\""},
      {"key a+b", "\"a\" in \"a+b\" is not shift, ctrl or alt"},
      {"type", "type needs a text"},
      {"type \"open", "no closing quote"},
      {"type \"a\" b", "more after the closing quote"},
      {"type ends in \\", "lone backslash"},
      {"type \\q", "unknown escape \\q"},
      {"type \\x4", "two hex digits"},
      {"type \xE4\xB8\xAD", "no Windows-1252 form"},
      {"click 10", "click needs X Y or #ID"},
      {"click ten 20", "\"ten\" is not a whole number"},
      {"click 99999999999 1", "is not a whole number"},
      {"click #abc", "not a control id"},
      {"drag 1 2 3", "drag needs X1 Y1 X2 Y2"},
      {"wheel 1 2 0", "0 notches"},
      {"wait -5", "cannot be negative"},
      {"idle now", "idle takes nothing after it"},
      {"expect-text 3 abc", "not a control id"},
      {"expect-pixel 1 2 C0C0C", "not a colour"},
      {"expect-pixel 1 2 GGGGGG", "not a colour"},
      {"expect-exit zero", "is not a whole number"},
      {"screenshot", "needs a file name"},
      {"menu > Open", "menu needs a bar item"},
  };
  for (const auto& [line, why] : cases) {
    SCOPED_TRACE(line);
    Command c;
    std::string error;
    EXPECT_FALSE(driver::ParseCommand(line, 1, &c, &error));
    EXPECT_NE(error.find(why), std::string::npos) << "the message was: " << error;
  }
}

TEST(ScriptParser, SkipsCommentsAndBlanksAndNumbersLinesAsWritten) {
  const std::string text =
      "\xEF\xBB\xBF# a comment first, after an editor's byte-order mark\r\n"
      "#!args $FIXTURES/rock.sfd\n"
      "\n"
      "   \t\n"
      "key f3\r\n"
      "    # an indented comment\n"
      "bogus\n"
      "type # is no comment here\n"
      "click 1\n"
      "idle";  // no newline at the end
  driver::Script script = driver::ParseScript(text);
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 5);
  EXPECT_EQ(script.commands[0].text, "f3");
  EXPECT_EQ(script.commands[1].line, 8);
  EXPECT_EQ(script.commands[1].text, "# is no comment here");
  EXPECT_EQ(script.commands[2].line, 10);
  EXPECT_EQ(script.commands[2].op, Op::Idle);
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0], "7: unknown command \"bogus\"");
  // rfind from position 0 can match only at the start, so this tests the beginning of the message
  // and leaves the rest open.
  EXPECT_EQ(script.errors[1].rfind("9: click needs", 0), 0u) << script.errors[1];
}

TEST(ScriptParser, QuotesTextTheWayScriptsWriteIt) {
  // What dump prints can be pasted back into a script.
  const std::string original = "\nCan't \"open\"\t\\ caf\xE9 \x80\x81\x01\b";
  std::string quoted = driver::Quote(original);
  // Bytes E9 and 80 have a character in Windows-1252 and come out as UTF-8. 81 has none and 01 is
  // a control code, so they are written as \x81 and \x01, while newline, tab and backspace have
  // short escapes of their own.
  EXPECT_EQ(quoted, "\"\\nCan't \\\"open\\\"\\t\\\\ caf\xC3\xA9 \xE2\x82\xAC\\x81\\x01\\b\"");
  std::string back, error;
  ASSERT_TRUE(driver::ParseText(quoted, true, &back, &error)) << error;
  EXPECT_EQ(back, original);
}

}  // namespace
