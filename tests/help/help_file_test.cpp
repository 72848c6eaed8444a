// Help files: the text format, and the help that ships with the program.
#include "help/help_file.h"
#include "kernel/kernel_internal.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(HelpText, TopicsParagraphsBulletsAndJumps) {
  const std::string text =
      "; a remark\n"
      "@title Test Help\r\n"
      "@contents 2\n"
      "\n"
      "@topic 1 First\n"
      "One line\n"
      "  and its continuation.\n"
      "\n"
      "- A bullet with {a jump|2} in it.\n"
      "- Another, with {{braces}.\n"
      "@topic 2 Second one\n"
      "Back to {First|1}.";
  help::HelpFile file;
  std::string error;
  ASSERT_TRUE(help::ParseHelpText(text, &file, &error)) << error;
  EXPECT_EQ(file.title, "Test Help");
  ASSERT_EQ(file.topics.size(), 2u);
  // Contents() yields a pointer that is used on the next line, so a null has to end the test here.
  // "@contents 2" stands before topic 2 in the text, so the number can be settled only once the
  // later lines are read.
  ASSERT_NE(file.Contents(), nullptr);
  EXPECT_EQ(file.Contents()->context, 2u);
  EXPECT_EQ(file.Find(3), nullptr);

  const help::Topic* first = file.Find(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title, "First");
  // Three paragraphs: the two plain lines join into one, the blank line ends it, and each "- "
  // starts another.
  ASSERT_EQ(first->paragraphs.size(), 3u);
  EXPECT_FALSE(first->paragraphs[0].bullet);
  EXPECT_TRUE(first->paragraphs[1].bullet);
  const auto& spans = first->paragraphs[1].spans;
  // The jump cuts its paragraph into the text before, the label and the text after. The spaces
  // beside the braces stay with the outer spans, so joining the spans gives back the sentence.
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, "A bullet with ");
  EXPECT_TRUE(spans[1].jump);
  EXPECT_EQ(spans[1].text, "a jump");
  EXPECT_EQ(spans[1].target, 2u);
  EXPECT_EQ(spans[2].text, " in it.");
  // PlainText puts a newline between paragraphs, leaves out bullet marks and keeps only a jump's
  // label. "{{" comes out as one brace, while a lone "}" stands for itself.
  EXPECT_EQ(first->PlainText(), "One line and its continuation.\nA bullet with a jump in it.\nAnother, with {braces}.");
  EXPECT_EQ(file.Find(2)->title, "Second one");
}

TEST(HelpText, WithoutContentsTheFirstTopicIsTheContents) {
  help::HelpFile file;
  std::string error;
  // Topic 7 is chosen because it stands first in the text, although 3 is the lower number. Topic 3
  // has no text under it and is still accepted.
  ASSERT_TRUE(help::ParseHelpText("@topic 7 Seven\ntext\n@topic 3 Three\n", &file, &error)) << error;
  EXPECT_EQ(file.Contents()->context, 7u);
}

TEST(HelpText, MalformedTextIsRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"text first\n@topic 1 A\n", "line 1: text before the first @topic"},
      {"@topic 1 A\n@topic 1 B\n", "line 2: topic 1 is already on line 1"},
      {"@topic 1\n", "line 1: topic 1 has no title"},
      {"@topic x A\n", "line 1: @topic needs a context number and a title"},
      {"@topic 1 A\nsee {this\n", "line 2: a jump without its closing brace"},
      {"@topic 1 A\nsee {this}\n", "line 2: a jump must read {text|number}: {this}"},
      {"@topic 1 A\nsee {this|x}\n", "line 2: a jump must read {text|number}: {this|x}"},
      {"@topic 1 A\n\nsee {that|9}\n", "line 3: a jump to topic 9, which the file does not have"},
      {"@contents 5\n@topic 1 A\n", "line 1: the contents topic 5 is not in the file"},
      {"@topic 99999999999 A\n", "line 1: @topic needs a context number and a title"},
      {"@index 1\n", "line 1: unknown directive @index"},
      {"; only remarks\n\n", "the file has no topics"},
  };
  for (const Case& c : cases) {
    help::HelpFile file;
    std::string error;
    EXPECT_FALSE(help::ParseHelpText(c.text, &file, &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(HelpFiles, FoundByNameOrByPathAndMissingOnesSaySo) {
  // The key is the bare name in capitals, with drive and directories dropped.
  EXPECT_EQ(help::HelpFileKey("c:\\x\\sonafile.hlp"), "SONAFILE.HLP");

  help::HelpFile file;
  std::string error;
  EXPECT_FALSE(help::LoadHelpFile("NOSUCH.HLP", &file, &error));
  EXPECT_EQ(error, "Cannot find the help file NOSUCH.HLP.");

  testing_support::TempDir dir;
  {
    // The file on disk is Mine.hlp.txt but is asked for as MINE.HLP, so the loader has to add
    // ".txt" and ignore case. The enclosing block closes the stream, which writes the text out
    // before the load.
    std::ofstream out(dir.file("Mine.hlp.txt"));
    out << "@topic 4 Four\nFour's text.\n";
  }
  std::string dos = kernel::HostPathToDos(dir.file("MINE.HLP"));
  ASSERT_TRUE(help::LoadHelpFile(dos.c_str(), &file, &error)) << error << " for " << dos;
  EXPECT_EQ(file.name, "MINE.HLP");
  EXPECT_EQ(file.Find(4)->title, "Four");

  {
    std::ofstream out(dir.file("BAD.HLP.txt"));
    out << "@topic 1 A\n@topic 1 B\n";
  }
  dos = kernel::HostPathToDos(dir.file("BAD.HLP"));
  EXPECT_FALSE(help::LoadHelpFile(dos.c_str(), &file, &error));
  // The parser's own message, with its line number, is carried inside the loader's sentence.
  EXPECT_EQ(error, "The help file BAD.HLP is damaged (line 2: topic 1 is already on line 1).");
}

// The contexts the program asks for: every menu command, the menus themselves, and the Help
// buttons of the dialogs (which use the command that opened them).
TEST(ShippedHelp, EveryContextTheProgramUsesHasATopic) {
  help::HelpFile file;
  std::string error;
  ASSERT_TRUE(help::LoadHelpFile("SONAFILE.HLP", &file, &error)) << error;
  EXPECT_EQ(file.title, "Sonafile Help");
  EXPECT_EQ(file.Contents()->context, 610u);
  const DWORD contexts[] = {100, 110, 120, 130, 140, 160, 165, 170, 200, 210, 220, 230, 240, 300, 310, 320, 330,
                            400, 410, 420, 430, 500, 510, 520, 530, 540, 600, 610, 620, 630, 640, 650, 660};
  for (DWORD c : contexts) {
    const help::Topic* t = file.Find(c);
    ASSERT_NE(t, nullptr) << "no topic " << c;
    EXPECT_GT(t->PlainText().size(), 80u) << "topic " << c << " says too little";
  }
  // Each context was found above and the parser refuses a repeated number, so equal counts (33
  // here) leave no room for an extra topic. A new context must therefore be added to the list and
  // to the help text together.
  EXPECT_EQ(file.topics.size(), sizeof contexts / sizeof contexts[0]) << "a topic no context reaches";

  // The same HelpFile is loaded again, so the name and contents checked below must be those of the
  // second file.
  ASSERT_TRUE(help::LoadHelpFile("winhelp.hlp", &file, &error)) << error;
  EXPECT_EQ(file.name, "WINHELP.HLP");
  EXPECT_FALSE(file.Contents()->paragraphs.empty());
}

}  // namespace
