#pragma once
// cairo and fontconfig keep their fonts in caches for the life of the process. Whoever
// draws text with cairo calls this once it starts: the caches are given back at the
// process's end (when no cairo object is left), once, so that a leak checker sees only
// what leaks.

namespace ord {

void ReleaseFontCachesAtExit();

}  // namespace ord
