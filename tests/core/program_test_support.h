// What the program's unit tests share: the message boxes the code under test showed, and the
// DOS form of a test's own folder.
#pragma once
#include "new_process.h"
#include "shell/message_box.h"

#include <ostream>
#include <string>
#include <vector>

namespace program_testing {

struct ShownBox {
  std::string kind;  // STOPBOX, YESNO, ... or the caption of a system box ("DEBUG")
  std::string text;
  bool operator==(const ShownBox&) const = default;
};
// So that a failed comparison shows the boxes, not their bytes.
inline void PrintTo(const ShownBox& box, std::ostream* os) { *os << box.kind << ": \"" << box.text << "\""; }

// Collects every box shown while it lives and answers each with `answer`.
class BoxRecorder {
 public:
  explicit BoxRecorder(int answer = 1);
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }

 private:
  static int Hook(HWND owner, LPCSTR text, LPCSTR kind);
  std::vector<ShownBox> boxes_;
  int answer_;
};

// "C:\TMP\..." for a host path, as the program would be given it.
std::string DosPath(const std::string& host_path);

}  // namespace program_testing
