#include "engine/trace.h"

namespace ord {
TraceHook gTraceHook = nullptr;
RandomTraceHook gRandomTraceHook = nullptr;
RoundEndHook gRoundEndHook = nullptr;
}
