// Print queues through the print system's client programs: stand-ins for lpstat and lp on PATH
// show what the platform runs and what it does with their answers.
#include "platform_testing.h"
#include "print_fixture.h"
#include "printing/printing_internal.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace print_test {
namespace {

// Puts shell scripts named lpstat and lp in front of the real PATH, which stays behind them
// because the scripts and the PDF tools still need it. The scripts get their orders through LP_LOG
// and LP_FAIL, environment variables that must be set before the program runs them.
class PrintQueueTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    bin_ = dir.file("bin");
    mkdir(bin_.c_str(), 0755);
    // Of the four queues only `office` and `lab_printer` are expected to be kept; the name with
    // commas and the overlong one test the filter.
    Script("lpstat",
           "case \"$1\" in\n"
           "  -e) printf 'office\\nlab_printer\\nname,with,commas\\nthis_queue_name_is_far_too_long_to_keep\\n' ;;\n"
           "  -d) echo 'system default destination: office' ;;\n"
           "esac\n");
    // lp keeps its arguments, one a line, and a copy of the file it was given.
    Script("lp",
           "printf '%s\\n' \"$@\" > \"$LP_LOG\"\n"
           "for a in \"$@\"; do f=\"$a\"; done; cp \"$f\" \"$LP_LOG.job\"\n"
           "[ -z \"$LP_FAIL\" ] || { echo 'lp: The printer or class does not exist.' >&2; exit 1; }\n");
    old_path_ = std::getenv("PATH");
    setenv("PATH", (bin_ + ":" + old_path_).c_str(), 1);
    setenv("LP_LOG", dir.file("lp.log").c_str(), 1);
    unsetenv("LP_FAIL");
  }
  void TearDown() override {
    // Ends the session first, so the program does not lose the scripts while it still runs.
    PrintTest::TearDown();
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("LP_LOG");
    unsetenv("LP_FAIL");
  }
  void Script(const std::string& name, const std::string& body) {
    std::string path = bin_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
  }
  std::string bin_, old_path_;
};

// Commas separate the ports in a [devices] line, so a queue name that holds one could not be told
// from several ports. The default queue that `lpstat -d` reports becomes the port in `device=`.
TEST_F(PrintQueueTest, AFreshWinIniListsBothDriversOnFileAndOnEveryUsableQueue) {
  EXPECT_EQ(printing::FreshWinIni(),
            "[windows]\n"
            "device=PDF Printer,PDFDRV,office\n"
            "NullPort=None\n"
            "\n"
            "[devices]\n"
            "PDF Printer=PDFDRV,FILE:,office,lab_printer\n"
            "PostScript Printer=PSDRV,FILE:,office,lab_printer\n"
            "\n"
            "[ports]\n"
            "FILE:=\n"
            "office=\n"
            "lab_printer=\n");
  // Without a print system: the file port alone.
  setenv("PATH", "/nonexistent", 1);
  // Same process, different PATH, different answer: the queue list must not be cached between
  // calls.
  EXPECT_EQ(printing::FreshWinIni().find("office"), std::string::npos);
  EXPECT_NE(printing::FreshWinIni().find("device=PDF Printer,PDFDRV,FILE:\n"), std::string::npos);
}

const char kDoc[] = "Sonafile - ROCK.SFD";

// Reports three results: whether the context was made, then what STARTDOC and ENDDOC returned. It
// goes on after a failed STARTDOC, so a missing queue still yields three values.
void PrintOnePage(const char* port) {
  HDC dc = CreateDC("PDFDRV", "PDF Printer", port, nullptr);
  seen.results.push_back(dc != 0);
  seen.results.push_back(Escape(dc, STARTDOC, static_cast<int>(std::strlen(kDoc)), kDoc, nullptr));
  TextOut(dc, 25, 100, "Artist:    Queued", 17);
  Escape(dc, NEWFRAME, 0, nullptr, nullptr);
  seen.results.push_back(Escape(dc, ENDDOC, 0, nullptr, nullptr));
  DeleteDC(dc);
}

TEST_F(PrintQueueTest, AJobOnAQueueIsHandedToLpWithAnArgumentList) {
  Start([] { PrintOnePage("office"); });
  ASSERT_TRUE(seen.done) << session.Dump();
  EXPECT_EQ(seen.results, (std::vector<int>{1, 1, 1}));
  std::string log(reinterpret_cast<const char*>(testing_support::ReadBytes(dir.file("lp.log")).data()),
                  testing_support::ReadBytes(dir.file("lp.log")).size());
  // Compares up to and including "--\n", 3 characters long; the spool file's path after it is
  // checked separately below.
  EXPECT_EQ(log.substr(0, log.find("--\n") + 3), "-d\noffice\n-n\n1\n-t\nSonafile - ROCK.SFD\n-o\nmedia=A4\n--\n");
  EXPECT_EQ(Words(PdfText(dir.file("lp.log.job"))), "Artist: Queued");
  // The spooled copy is gone once lp has it.
  std::string spooled = log.substr(log.find("--\n") + 3);
  // Drops the newline the script's printf puts after the last argument, leaving the bare path.
  spooled.pop_back();
  EXPECT_FALSE(testing_support::FileExists(spooled)) << spooled;
}

TEST_F(PrintQueueTest, AMissingQueueOrAFailingLpIsAFailureTheUserIsToldOf) {
  // The first round prints to `gone`, which lpstat does not list; the second to `office`, with lp
  // exiting 1. LP_FAIL stays set once given, so the failing round has to come last.
  for (bool lp_fails : {false, true}) {
    SCOPED_TRACE(lp_fails);
    if (lp_fails) setenv("LP_FAIL", "1", 1);
    Start([lp_fails] { PrintOnePage(lp_fails ? "office" : "gone"); });
    ASSERT_TRUE(session.ExpectWindow("PDF Printer on " + std::string(lp_fails ? "office" : "gone")));
    bool said = false;
    for (const auto& w : session.Windows())
      if (w.text.find(lp_fails ? "does not exist" : "is not known to the print system") != std::string::npos)
        said = true;
    EXPECT_TRUE(said) << session.Dump();
    ASSERT_TRUE(session.Key("enter"));
    // The scenario can finish only after Enter has closed the message.
    ASSERT_TRUE(seen.done) << session.Dump();
    // A missing queue fails at STARTDOC, lp's refusal at ENDDOC.
    EXPECT_EQ(seen.results, lp_fails ? (std::vector<int>{1, 1, SP_ERROR}) : (std::vector<int>{1, SP_ERROR, SP_ERROR}));
    // Ends this round's program so that the next Start can launch a new one.
    session.End();
  }
}

}  // namespace
}  // namespace print_test
