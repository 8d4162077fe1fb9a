#pragma once
// Whether a window manager manages the screen: only then does a shown window get a
// frame put around it a moment later, worth waiting for.

namespace ord {

// True on X11 when a window manager announces itself on the root window (its check
// window names itself, so a property left behind by one that ended does not count).
// False on every other platform, where frames are known at once or never come.
bool WindowManagerRuns();

}  // namespace ord
