#pragma once
// A sine tone through the sound system, for the end beep. ALSA is loaded at run time,
// so the program neither needs it to build nor to start: without a library or a sound
// device the tone is silently skipped.

namespace ord {

// Plays frequencyHz for milliseconds and returns when it has been played (like the
// system beep it stands for). False when no sound could be played; nothing is shown.
bool PlayTone(int frequencyHz, int milliseconds);

}  // namespace ord
