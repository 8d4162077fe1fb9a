#pragma once
// cairo and fontconfig keep their fonts in caches for the life of the process. Whoever
// draws text with cairo calls ReleaseFontCachesAtExit once it starts: the caches are
// given back at the process's end (when no cairo object is left), once, so that a leak
// checker sees only what leaks.

typedef struct _cairo_font_face cairo_font_face_t;

namespace ord {

void ReleaseFontCachesAtExit();

// The sans-serif face of the replay panes, made once and given back with the caches.
cairo_font_face_t* PaneFontFace();

}  // namespace ord
