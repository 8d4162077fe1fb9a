#include "batch/font_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace ord {

namespace {

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace

void ReleaseFontCachesAtExit() {
  static const bool registered = std::atexit(&ReleaseFontCaches) == 0;
  (void)registered;
}

}  // namespace ord
