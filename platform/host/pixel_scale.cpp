// Integer scaling between the host's pixels and the platform's.
#include "host/host.h"

#include <algorithm>
#include <cmath>

namespace host {

int ScaleForDisplay(float dpi, int width, int height) {
  // Displays that report no size, or a nonsensical one (a projector, a virtual screen), get 1.
  if (!(dpi >= 48.0f && dpi <= 1200.0f)) return 1;
  int scale = std::clamp(static_cast<int>(std::lround(dpi / 96.0f)), 1, kMaxScale);
  while (scale > 1 && (width / scale < 800 || height / scale < 600)) --scale;
  return scale;
}

int ScaleDown(int n, int scale) {
  if (scale <= 1) return n;
  return n >= 0 ? n / scale : -((-n + scale - 1) / scale);
}

void ScaleEventDown(Event& e, int scale) {
  if (scale <= 1) return;
  switch (e.type) {
    case EventType::MouseMove:
    case EventType::ButtonDown:
    case EventType::ButtonUp:
    case EventType::Wheel:
    case EventType::Moved:
      e.x = ScaleDown(e.x, scale);
      e.y = ScaleDown(e.y, scale);
      break;
    case EventType::Resize:
      // A window a few pixels wider than a whole number of blocks shows them blank.
      e.w = std::max(1, ScaleDown(e.w, scale));
      e.h = std::max(1, ScaleDown(e.h, scale));
      break;
    default: break;
  }
}

}  // namespace host
