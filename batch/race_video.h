#pragma once
// A race video: up to four recordings side by side as the studio's panes show them
// (captions, counters, "fertig" and the report), drawn by the pane renderer and
// written through the video encoder. The studio's "Video speichern …" and the batch
// tool's --video with several entries both end here.

#include <string>
#include <vector>

#include "run/recording.h"

namespace ord {

enum class Pace {
  Steps,   // "gleiche Schrittzahl": every pane makes the same number of calls per frame
  Length,  // "gleiche Dauer": every pane is stretched to the longest one's length
};

// The call pane `calls` shows at position p of a race whose longest run has `length`
// calls.
std::uint64_t PaneCallAt(Pace pace, std::uint64_t p, std::uint64_t calls, std::uint64_t length);

// Writes the video (MP4, WebM or GIF by the file's extension) of width x height
// (rounded down to even) lasting about `seconds`, the last two of them the finished
// sets. With `sound` (not for a GIF) it has an audio track: each pane a voice, panned
// as the panes stand, every call sounding in the frame that first shows it. An empty
// string when all went well, one line otherwise.
std::string WriteRaceVideo(const std::vector<Recording>& runs, Pace pace, const std::string& path,
                           int width, int height, double seconds = 15, bool sound = false);

// The race's audio track alone: `totalFrames` video frames of interleaved stereo.
std::vector<float> RaceSoundTrack(const std::vector<Recording>& runs, Pace pace, int runFrames,
                                  int totalFrames);

}  // namespace ord
