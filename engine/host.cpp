#include "engine/host.h"

#include "engine/headless_host.h"

namespace ord {

namespace {
Host* gHost = nullptr;
}

Host& CurrentHost() {
  if (gHost) return *gHost;
  static HeadlessHost fallback;
  return fallback;
}

void SetHost(Host* host) { gHost = host; }

}  // namespace ord
