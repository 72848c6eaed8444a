// The ports: FILE:, and the system's print queues, reached through the print system's own client
// programs (lpstat to list the queues, lp to hand a job over), always started with an argument
// list and never through a shell, so that no queue or document name can become a command.
#include "printing/printing_internal.h"

#include "kernel/ansi_chars.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace printing {

bool IsFilePort(const char* port) { return port && kernel::SameName(port, "FILE:"); }

// A comma or an equals sign would break the WIN.INI lines the name is written to, a final colon
// marks ports such as LPT1:, and a leading dash would look like an option to lp. Names outside
// printable ASCII are refused.
bool IsQueueName(const std::string& name) {
  if (name.empty() || name.size() > 24 || name.back() == ':' || name[0] == '-') return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7F || std::strchr(",=;[]\\\"'", c)) return false;
  return true;
}

// Returns the program's exit code, or -1 if it could not be started, was ended by a signal or ran
// out of time. Output is gathered even when the caller passes null, because a full pipe would
// stall the program.
int RunCommand(const std::vector<std::string>& argv, int timeout_ms, std::string* out, std::string* err) {
  if (argv.empty()) return -1;
  int out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the original pipe ends out of the new program; the copies made as 1 and 2
  // stay open.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return -1;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // posix_spawnp finds the end of the list by this null. The other pointers lead into argv, which
  // outlives the call.
  args.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or the reads below would never see the end of the
  // output.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    return -1;
  }
  std::string sink;
  std::string* targets[2] = {out ? out : &sink, err ? err : &sink};
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  // One deadline covers the whole run, so a program that keeps printing cannot extend it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  int open_pipes = 2;
  while (open_pipes > 0) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    // Both pipes are watched together; draining one first could leave the program blocked on the
    // other.
    int n = poll(fds, 2, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        // Past about one megabyte the output is still read but thrown away, so the program can
        // finish.
        if (targets[i]->size() < (1u << 20)) targets[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  // The kill must precede the wait, which would otherwise last as long as the program does.
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

namespace {

// FreshWinIni lists twice in a row, so it may wait up to ten seconds.
constexpr int kListTimeoutMs = 5000;
constexpr int kSubmitTimeoutMs = 60000;

// Splits at line feeds, trims trailing spaces and carriage returns and drops empty lines. A last
// line without a line feed still counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    std::string line = text.substr(i, j - i);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    i = j + 1;
  }
  return lines;
}

}  // namespace

// If lpstat fails, the list is empty and only FILE: is offered. Queues whose names do not pass
// IsQueueName are left out.
std::vector<std::string> ListQueues() {
  std::string out;
  std::vector<std::string> queues;
  if (RunCommand({"lpstat", "-e"}, kListTimeoutMs, &out, nullptr) != 0) return queues;
  for (const std::string& line : Lines(out))
    if (IsQueueName(line)) queues.push_back(line);
  return queues;
}

std::string DefaultQueue() {
  std::string out;
  if (RunCommand({"lpstat", "-d"}, kListTimeoutMs, &out, nullptr) != 0) return std::string();
  // "system default destination: office"
  for (const std::string& line : Lines(out)) {
    // The name follows the last ": ", so the wording before it does not matter. A line without one
    // names no queue and is passed over.
    size_t colon = line.rfind(": ");
    if (colon == std::string::npos) continue;
    std::string name = line.substr(colon + 2);
    if (IsQueueName(name)) return name;
  }
  return std::string();
}

bool SubmitToQueue(const std::string& queue, const std::string& host_file, const std::string& title, int copies,
                   const Paper& paper, std::string* error) {
  std::string shown_title;
  // Anything outside printable ASCII becomes an underscore, one for each byte: "Café" in
  // Windows-1252 is shown as "Caf_".
  for (unsigned char c : title) shown_title += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '_';
  std::string out, err;
  int code =
      RunCommand({"lp", "-d", queue, "-n", std::to_string(copies), "-t", shown_title.empty() ? "Sonafile" : shown_title,
                  "-o", std::string("media=") + paper.name, "--", host_file},
                 kSubmitTimeoutMs, &out, &err);
  if (code == 0) return true;
  std::vector<std::string> lines = Lines(err);
  // A negative code with no error text means lp never ran to its end; otherwise its first line of
  // complaint is passed on, or the bare code if it gave none.
  if (code < 0 && lines.empty())
    *error = "the print system's lp program could not be run.";
  else
    *error = lines.empty() ? "lp ended with code " + std::to_string(code) + "." : lines.front();
  if (error->size() > 200) error->resize(200);
  return false;
}

std::string FreshWinIni() {
  std::vector<std::string> queues = ListQueues();
  std::string default_queue = DefaultQueue();
  // The program reads at most 108 characters of a printer's value: queues past that are left out.
  auto ports = [&](const char* driver) {
    std::string value = std::string(driver) + ",FILE:";
    // The 1 is for the comma. A queue that does not fit is skipped, but a shorter one after it may
    // still be added.
    for (const std::string& q : queues)
      if (value.size() + 1 + q.size() <= 108) value += "," + q;
    return value;
  };
  // The default is taken only when its queue made it onto the printers' lines.
  bool default_listed = false;
  // The added comma lets every name be searched with a comma on both sides, so "off" is not found
  // inside "office".
  std::string listed = ports("PDFDRV") + ",";
  if (!default_queue.empty() && listed.find("," + default_queue + ",") != std::string::npos) default_listed = true;
  std::string text = "[windows]\n";
  text += "device=PDF Printer,PDFDRV," + (default_listed ? default_queue : std::string("FILE:")) + "\n";
  text += "NullPort=None\n\n[devices]\n";
  text += "PDF Printer=" + ports("PDFDRV") + "\n";
  text += "PostScript Printer=" + ports("PSDRV") + "\n\n[ports]\nFILE:=\n";
  // Every queue gets a line here, including those left off the printers' lines for length.
  for (const std::string& q : queues) text += q + "=\n";
  return text;
}

}  // namespace printing
