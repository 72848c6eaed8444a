#include "host/headless_host.h"

namespace host {

bool HeadlessHost::Open(int w, int h) {
  if (open_) return true;
  if (w <= 0 || h <= 0) return false;
  open_ = true;
  w_ = w;
  h_ = h;
  return true;
}

void HeadlessHost::Present(const gfx::Surface& screen, const gfx::Rect& dirty) {
  // The picture is the window manager's screen itself; a frame is only counted.
  ++frames_;
  last_dirty_ = dirty;
  w_ = screen.width();
  h_ = screen.height();
}

void HeadlessHost::SetIcon(const gfx::Surface& icon) { icon_ = icon; }

void HeadlessHost::Push(Event e) {
  e.time = now_;
  queue_.push_back(e);
}

bool HeadlessHost::Pop(Event& out) {
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  if (out.type == EventType::Resize) {
    w_ = out.w;
    h_ = out.h;
  }
  return true;
}

bool HeadlessHost::WaitEvent(Event& out, int timeout_ms) {
  // Computed once: the clock moves only while the program is parked below.
  const uint64_t start = now_;
  const std::optional<uint64_t> deadline =
      timeout_ms < 0 ? std::nullopt : std::optional<uint64_t>(start + static_cast<uint64_t>(timeout_ms));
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
  }
}

bool HeadlessHost::PollEvent(Event& out) {
  if (shutdown_) throw Shutdown{};
  return Pop(out);
}

std::unique_ptr<Host> CreateHeadlessHost() { return std::make_unique<HeadlessHost>(); }

}  // namespace host
