#include "batch/font_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

namespace ord {

namespace {

cairo_font_face_t* gPaneFace = nullptr;

void ReleaseFontCaches() {
  // No face may be left alive when cairo's tables are reset.
  if (gPaneFace) cairo_font_face_destroy(gPaneFace);
  gPaneFace = nullptr;
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace

void ReleaseFontCachesAtExit() {
  static const bool registered = std::atexit(&ReleaseFontCaches) == 0;
  (void)registered;
}

cairo_font_face_t* PaneFontFace() {
  // Panes may be drawn by several threads at once: the face is made once.
  static std::once_flag made;
  std::call_once(made, [] {
    ReleaseFontCachesAtExit();
    gPaneFace = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  });
  return gPaneFace;
}

}  // namespace ord
