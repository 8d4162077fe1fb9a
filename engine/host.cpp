/*
 * Holds the process-wide host and timer handler: the engine reaches the platform through
 * CurrentHost, and expired timers come back through FireTimer.
 */
#include "engine/host.h"

#include "engine/headless_host.h"

namespace ord {

namespace {
Host* gHost = nullptr;
TimerHandler gTimerHandler;
}

Host& CurrentHost() {
  if (gHost) return *gHost;
  // Built on the first call that finds no host installed.
  static HeadlessHost fallback;
  return fallback;
}

void SetHost(Host* host) { gHost = host; }

void SetTimerHandler(TimerHandler handler) { gTimerHandler = std::move(handler); }

void FireTimer(int id) {
  if (!gTimerHandler) return;
  const TimerHandler handler = gTimerHandler;  // the handler may replace itself
  handler(id);
}

}  // namespace ord
