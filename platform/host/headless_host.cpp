#include "host/headless_host.h"

#include <cstring>

namespace host {

bool HeadlessHost::Open(int w, int h) {
  if (open_) return true;
  if (w <= 0 || h <= 0) return false;
  open_ = true;
  w_ = open_w_ = w;
  h_ = open_h_ = h;
  return true;
}

namespace {
// Never a pixel of the screen (its top byte is always 0): a part of a new size not yet handed over.
constexpr uint32_t kNeverShown = 0xFF0000FFu;
}  // namespace

void HeadlessHost::Present(const gfx::Surface& screen, const gfx::Rect& dirty) {
  ++frames_;
  w_ = screen.width();
  h_ = screen.height();
  screen_ = &screen;
  if (shown_.width() != w_ || shown_.height() != h_) shown_.resize(w_, h_, kNeverShown);
  gfx::Rect part = dirty.intersect(screen.bounds());
  for (int y = part.top; y < part.bottom; ++y)
    std::memcpy(shown_.row(y) + part.left, screen.row(y) + part.left,
                static_cast<size_t>(part.width()) * sizeof(uint32_t));
  CheckShown();
}

void HeadlessHost::CheckShown() {
  if (!screen_ || !lost_.empty() || screen_->width() != shown_.width() || screen_->height() != shown_.height()) return;
  gfx::Rect bad;
  for (int y = 0; y < shown_.height(); ++y) {
    const uint32_t* a = shown_.row(y);
    const uint32_t* b = screen_->row(y);
    if (std::memcmp(a, b, static_cast<size_t>(shown_.width()) * sizeof(uint32_t)) == 0) continue;
    for (int x = 0; x < shown_.width(); ++x)
      if (a[x] != b[x]) bad = bad.unite(gfx::Rect{x, y, x + 1, y + 1});
  }
  if (bad.empty()) return;
  lost_ = "pixels drawn but never shown in (" + std::to_string(bad.left) + "," + std::to_string(bad.top) + ")-(" +
          std::to_string(bad.right) + "," + std::to_string(bad.bottom) + ") at present " + std::to_string(frames_);
}

void HeadlessHost::Push(Event e) {
  e.time = now_;
  queue_.push_back(e);
}

bool HeadlessHost::Pop(Event& out) {
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  ScaleEventDown(out, scale_);
  if (out.type == EventType::Resize) {
    w_ = out.w;
    h_ = out.h;
  }
  if (out.type == EventType::State) state_ = out.state;
  return true;
}

bool HeadlessHost::WaitEvent(Event& out, int timeout_ms) {
  // Computed once: the clock moves only while the program is parked below.
  const uint64_t start = now_;
  const std::optional<uint64_t> deadline =
      timeout_ms < 0 ? std::nullopt : std::optional<uint64_t>(start + static_cast<uint64_t>(timeout_ms));
  CheckShown();  // the program has presented what it drew before it waits
  for (;;) {
    if (shutdown_) throw Shutdown{};
    if (Pop(out)) return true;
    if (deadline && now_ >= *deadline) return false;
    if (!controller_) {
      if (!deadline) throw Shutdown{};
      now_ = static_cast<uint32_t>(*deadline);
      return false;
    }
    wake_ = deadline ? std::optional<uint32_t>(static_cast<uint32_t>(*deadline)) : std::nullopt;
    controller_->ProgramWaiting();
    wake_.reset();
    if (shutdown_) throw Shutdown{};
    if (Pop(out)) return true;
    // Woken without input: back to the platform, which shows what changed meanwhile and waits
    // again (and is checked again at that wait).
    return false;
  }
}

bool HeadlessHost::PollEvent(Event& out) {
  if (shutdown_) throw Shutdown{};
  return Pop(out);
}

}  // namespace host
