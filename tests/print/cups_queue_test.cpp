// A job through a real print queue: the test runs a scheduler of its own (on a private socket,
// with its own spool folder and a queue whose backend keeps every job in a file), lets the
// platform find the queue when it makes WIN.INI, prints with the program and reads the job back.
// Skipped where the print system's scheduler is not installed.
#include "../e2e/program_session.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "print_fixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

// Drives one job from the program's print dialog to a backend script and checks what arrives. The
// fixture builds the scheduler's folders and config files, starts it, waits for its socket, points
// CUPS_SERVER at it and only then creates the queue and makes it the default. The test starts the
// program after all that, because the default queue must exist before WIN.INI is made. The out
// folder is the only link back: the script writes each job there and the test polls for it.
extern char** environ;

namespace {

const char* const kCupsd = "/usr/sbin/cupsd";

class CupsQueueTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PrinterSettings = 0;
    // Entries 0 to 5 are set and the rest cleared, so the printed fields don't depend on earlier
    // state.
    for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = i < 6;
    // A skip leaves SetUp here with cupsd_ still 0, so TearDown, which runs all the same, has no
    // process to stop.
    if (access(kCupsd, X_OK) != 0 || !print_test::HaveProgram("lpadmin") || !print_test::HaveProgram("lp"))
      GTEST_SKIP() << "the print system (cups-daemon, cups-client) is not installed";
    root_ = temp_.file("cups");
    out_ = root_ + "/out";
    // The empty name makes the root itself, and "/bin" comes before "/bin/backend": mkdir creates
    // no missing parents.
    for (const char* d : {"", "/spool", "/tmp", "/cache", "/state", "/log", "/out", "/bin", "/bin/backend"})
      mkdir((root_ + d).c_str(), 0755);
    // The scheduler hands jobs to the backend as its own user when started as root.
    chmod(out_.c_str(), 0777);
    chmod((root_ + "/tmp").c_str(), 0777);
    chmod(temp_.path().c_str(), 0755);
    // ServerBin will point at this bin folder, so the installed helpers are linked in. The backend
    // folder is left out, which keeps the script below as the sole backend.
    for (const char* d : {"filter", "daemon", "notifier", "cgi-bin", "monitor"})
      if (access((std::string("/usr/lib/cups/") + d).c_str(), F_OK) == 0)
        symlink((std::string("/usr/lib/cups/") + d).c_str(), (root_ + "/bin/" + d).c_str());
    std::string backend = root_ + "/bin/backend/capture";
    // Called without arguments, a backend lists its devices. For a job, $1 is the job's number and
    // $6 an optional file; without $6 the data comes on standard input. The rename to .out comes
    // last, so a visible job-1.out means that its data and job-1.args are complete.
    std::ofstream(backend)
        << "#!/bin/sh\n"
           "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Job capture\"'; exit 0; fi\n"
           "dir=${DEVICE_URI#capture:}\n"
           "if [ -n \"$6\" ]; then cp \"$6\" \"$dir/job-$1.tmp\"; else cat > \"$dir/job-$1.tmp\"; fi\n"
           "printf '%s\\n' \"$@\" > \"$dir/job-$1.args\"\n"
           "mv \"$dir/job-$1.tmp\" \"$dir/job-$1.out\"\n";
    chmod(backend.c_str(), 0755);
    socket_ = root_ + "/cups.sock";
    std::ofstream(root_ + "/cupsd.conf")
        << "Listen " << socket_ << "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
        << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
        << "</Policy>\n";
    std::ofstream(root_ + "/cups-files.conf")
        << "ServerRoot " << root_ << "\nServerBin " << root_ << "/bin\nRequestRoot " << root_ << "/spool\nTempDir "
        << root_ << "/tmp\nCacheDir " << root_ << "/cache\nStateDir " << root_ << "/state\nErrorLog " << root_
        << "/log/error_log\nAccessLog " << root_ << "/log/access_log\nPageLog " << root_
        << "/log/page_log\nSandboxing Relaxed\n";
    std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
    // With -f the scheduler stays in the foreground, so the spawned pid is the one TearDown must
    // signal and reap.
    const char* argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&cupsd_, kCupsd, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Waits up to 5 seconds (100 times 50 ms) for the socket, since lpadmin needs a listening
    // scheduler.
    for (int i = 0; i < 100 && access(socket_.c_str(), F_OK) != 0; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(access(socket_.c_str(), F_OK), 0) << "the scheduler did not start";
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    int code = -1;
    // The raw model passes the data on unfiltered. The script strips "capture:" from the device
    // URI to get the out folder.
    print_test::Output({"lpadmin", "-p", "testq", "-E", "-v", "capture:" + out_, "-m", "raw"}, &code);
    ASSERT_EQ(code, 0);
    print_test::Output({"lpadmin", "-d", "testq"}, &code);
    ASSERT_EQ(code, 0);
  }
  void TearDown() override {
    ProgramTest::TearDown();
    unsetenv("CUPS_SERVER");
    if (cupsd_ > 0) {
      kill(cupsd_, SIGTERM);
      int status;
      waitpid(cupsd_, &status, 0);
    }
  }
  // The first job the backend kept, waiting for the scheduler to get to it.
  std::string KeptJob(std::string* args) {
    for (int i = 0; i < 200; i++) {
      for (const auto& entry : std::filesystem::directory_iterator(out_)) {
        std::string path = entry.path().string();
        // Skips the .tmp and .args files, which can appear before the job is whole.
        if (path.size() > 4 && path.substr(path.size() - 4) == ".out") {
          std::string base = path.substr(0, path.size() - 4);
          auto bytes = testing_support::ReadBytes(base + ".args");
          args->assign(bytes.begin(), bytes.end());
          return path;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::string();
  }

  std::string root_, out_, socket_;
  pid_t cupsd_ = 0;
};

TEST_F(CupsQueueTest, TheDefaultQueueComesIntoWinIniAndAPrintedJobReachesIt) {
  ASSERT_TRUE(testing_support::WriteBytes(temp_.file("ROCK.SFD"),
                                          testing_support::ReadBytes(std::string(SONAFILE_FIXTURES) + "/rock.sfd")));
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("ROCK.SFD")})) << session_.Error();
  // WIN.INI was made afresh: the scheduler's default queue is the default printer.
  char device[PROFILE_VALUE_SIZE];
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "PDF Printer,PDFDRV,testq");
  ASSERT_TRUE(session_.ChooseMenu("File", "Print...")) << session_.Error();
  std::string line;
  ASSERT_TRUE(session_.ControlText(IDC_PRINT_PRINTER, &line));
  // The line joins the first and third parts of the device entry.
  EXPECT_EQ(line, "PDF Printer on testq");
  ASSERT_TRUE(session_.ClickControl(IDC_PRINT_FILENAME));
  ASSERT_TRUE(session_.Key("enter"));
  ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Dump();
  EXPECT_FALSE(HasWindowWithText("Sonafile")) << "no message: the queue took the job";
  std::string args;
  std::string job = KeptJob(&args);
  ASSERT_FALSE(job.empty()) << "no job reached the queue's backend";
  std::string words = print_test::Words(print_test::PdfText(job));
  EXPECT_EQ(words.rfind("Sonafile - ROCK.SFD Artist:", 0), 0u) << words;
  // The script writes one argument to a line, so the title and the copy count stand on
  // neighbouring lines.
  EXPECT_NE(args.find("\nSonafile - ROCK.SFD\n1\n"), std::string::npos) << "title and copies: " << args;
}

}  // namespace
