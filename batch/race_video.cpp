// The race video's frames: every pane at its call for the frame's position.

#include "batch/race_video.h"

#include <algorithm>
#include <memory>

#include "batch/pane_renderer.h"
#include "batch/video_encoder.h"
#include "batch/video_recorder.h"

namespace ord {

std::uint64_t PaneCallAt(Pace pace, std::uint64_t p, std::uint64_t calls, std::uint64_t length) {
  if (pace == Pace::Steps) return std::min(p, calls);
  if (length == 0) return 0;
  return std::uint64_t((unsigned __int128)std::min(p, length) * calls / length);
}

std::string WriteRaceVideo(const std::vector<Recording>& runs, Pace pace, const std::string& path,
                           int width, int height, double seconds) {
  if (runs.empty()) return "no run to show";
  const std::optional<VideoFormat> format = VideoFormatFor(path);
  if (!format) return "'" + path + "': the video's name must end in .mp4, .webm or .gif";
  width = std::max(2, width / 2 * 2);
  height = std::max(2, height / 2 * 2);
  if (width > kLargestVideoSide || height > kLargestVideoSide) return "the video is larger than 8192 pixels a side";
  VideoEncoder encoder;
  if (std::string problem = encoder.Open(path, *format); !problem.empty()) return problem;
  // The colours a frame may hold; text edges take the nearest of them.
  std::vector<std::uint32_t> colours = {kPaneBackground, kPaneText, 0x1A1A1A};
  for (int g = 0x30; g < 0xF0; g += 0x18) colours.push_back(std::uint32_t(g) * 0x010101);
  for (const Recording& r : runs) {
    colours.push_back(r.Background);
    colours.push_back(r.Foreground);
    colours.push_back(r.Highlight);
    for (const TSortElement& e : r.Start) colours.push_back(((e.Color & 0xFF) << 16) | (e.Color & 0xFF00) | ((e.Color >> 16) & 0xFF));
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  if (std::string problem = encoder.Start(width, height, kVideoFramesPerSecond, colours); !problem.empty())
    return problem;

  std::uint64_t length = 0;
  for (const Recording& r : runs) length = std::max(length, r.Calls());
  std::vector<std::unique_ptr<RecordingCursor>> cursors;
  std::vector<std::unique_ptr<PaneRenderer>> renderers;
  for (const Recording& r : runs) {
    cursors.push_back(std::make_unique<RecordingCursor>(r));
    renderers.push_back(std::make_unique<PaneRenderer>(r));
  }
  const std::vector<PaneRect> grid = PaneGrid(int(runs.size()), width, height);
  std::vector<std::uint32_t> frame(std::size_t(width) * std::size_t(height), kPaneBackground);
  const int runFrames = VideoRunFrames(seconds);
  std::vector<int> changed;
  for (int f = 0; f < runFrames + kVideoHoldFrames; ++f) {
    // The last run frame shows the end.
    const std::uint64_t p =
        f >= runFrames - 1 ? length
                           : std::uint64_t((unsigned __int128)std::uint64_t(f) * length / std::uint64_t(std::max(1, runFrames - 1)));
    for (std::size_t i = 0; i < runs.size(); ++i) {
      RecordingCursor& c = *cursors[i];
      const std::uint64_t target = PaneCallAt(pace, p, runs[i].Calls(), length);
      changed.clear();
      bool whole = f == 0;
      if (target - c.Call() > 2 * runs[i].KeyInterval()) {
        c.SeekTo(target);
        whole = true;
      }
      while (c.Call() < target) c.Step(whole ? nullptr : &changed);
      if (whole) {
        renderers[i]->Update(c);
      } else {
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        renderers[i]->Update(c, &changed);
      }
      const PaneRect& g = grid[i];
      renderers[i]->Draw(c, frame.data(), width, g.X, g.Y, g.Width, g.Height);
    }
    if (std::string problem = encoder.AddFrame(frame.data(), width); !problem.empty()) return problem;
  }
  return encoder.Finish();
}

}  // namespace ord
