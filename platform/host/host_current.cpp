/*
 * Keeps one process-wide host pointer, null until set, never deleted here.
 */
#include "host/host.h"

namespace host {

namespace {
Host* current_host = nullptr;
}

Host* Current() { return current_host; }
void SetCurrent(Host* h) { current_host = h; }

}  // namespace host
