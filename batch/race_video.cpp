// The race video's frames: every pane at its call for the frame's position.

#include "batch/race_video.h"

#include <algorithm>
#include <memory>

#include "batch/call_keys.h"
#include "batch/pane_renderer.h"
#include "batch/video_sound.h"
#include "batch/video_encoder.h"
#include "batch/video_recorder.h"

namespace ord {

// Turns several recordings into one video file, with a sound track if wanted. A frame number
// becomes a race position, and the position a call number for each pane; picture loop and sound
// track both take these two steps, which keeps them together. The sound is rendered in full first
// and handed to the encoder through a callback. The encoder is opened, given its sound source,
// started, fed the frames and finished, in that order, and the first problem it reports ends the
// work.
std::uint64_t PaneCallAt(Pace pace, std::uint64_t p, std::uint64_t calls, std::uint64_t length) {
  if (pace == Pace::Steps) return std::min(p, calls);
  if (length == 0) return 0;
  // With calls = 30 and length = 100, p = 50 gives 15. The product needs 128 bits, and capping p
  // at length keeps the result within calls.
  return std::uint64_t((unsigned __int128)std::min(p, length) * calls / length);
}

namespace {

// The race position frame f shows; the last run frame shows the end.
std::uint64_t FramePosition(int f, int runFrames, std::uint64_t length) {
  if (f >= runFrames - 1) return length;
  // Rounds down: 5 run frames over 10 calls show positions 0, 2, 5, 7 and, by the line above, 10.
  return std::uint64_t((unsigned __int128)std::uint64_t(f) * length / std::uint64_t(std::max(1, runFrames - 1)));
}

std::uint64_t LongestRun(const std::vector<Recording>& runs) {
  std::uint64_t length = 0;
  for (const Recording& r : runs) length = std::max(length, r.Calls());
  return length;
}

// Up to this many calls a frame each sound; of more, only the last of each slot, which
// is all the mixer keeps.
constexpr std::uint64_t kEveryCallUpTo = 256;

}  // namespace

std::vector<float> RaceSoundTrack(const std::vector<Recording>& runs, Pace pace, int runFrames,
                                  int totalFrames) {
  const std::uint64_t length = LongestRun(runs);
  const std::int64_t perFrame = SoundSamplesPerFrame();
  const std::vector<float> pans = PanePans(int(runs.size()));
  std::vector<SoundMixer::VoiceSetup> voices;
  for (std::size_t i = 0; i < runs.size(); ++i) voices.push_back({pans[i], std::max(runs[i].Rows, 1)});
  std::vector<SoundEvent> events;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Recording& r = runs[i];
    RecordingCursor c(r);
    std::uint64_t shown = 0;  // the call frame f-1 showed
    for (int f = 1; f < runFrames; ++f) {
      const std::uint64_t target = PaneCallAt(pace, FramePosition(f, runFrames, length), r.Calls(), length);
      // The pane has ended or gains no call in this frame. Skipping it also keeps n, the divisor
      // below, above zero.
      if (target <= shown) continue;
      const std::uint64_t n = target - shown;
      const auto sound = [&](std::uint64_t index, const CallKeys& keys) {
        if (keys.Count == 0) return;
        SoundEvent e;
        // Spreads the n calls evenly over the frame: at 1000 samples a frame, index 3 of 4 in
        // frame 2 starts at 2750. As index < n, the event stays inside its frame.
        e.Sample = std::int64_t(f) * perFrame + std::int64_t((unsigned __int128)index * std::uint64_t(perFrame) / n);
        e.Voice = int(i);
        e.KeyCount = keys.Count;
        e.Keys[0] = keys.Keys[0];
        e.Keys[1] = keys.Keys[1];
        events.push_back(e);
      };
      if (n <= kEveryCallUpTo) {
        for (std::uint64_t k = 0; k < n; ++k) sound(k, StepWithKeys(c));
      } else {
        const std::uint64_t slots = std::uint64_t(perFrame / kSoundSlotSamples);
        // With n = 300 and 7 slots, slot 0 takes index 42, as 43 * 7 / 300 already reaches 1; the
        // last slot takes 299, the frame's final call.
        for (std::uint64_t s = 0; s < slots; ++s) {
          // The last call whose place falls in slot s.
          const std::uint64_t last = ((s + 1) * n + slots - 1) / slots - 1;
          c.SeekTo(shown + last);
          sound(last, StepWithKeys(c));
        }
      }
      c.SeekTo(target);
      shown = target;
    }
  }
  // Events were gathered pane by pane, so their times start over with each pane. Equal samples
  // keep pane and call order.
  std::stable_sort(events.begin(), events.end(),
                   [](const SoundEvent& a, const SoundEvent& b) { return a.Sample < b.Sample; });
  return RenderSoundTrack(voices, events, std::size_t(totalFrames) * std::size_t(perFrame));
}

std::string WriteRaceVideo(const std::vector<Recording>& runs, Pace pace, const std::string& path,
                           int width, int height, double seconds, bool sound) {
  if (runs.empty()) return "no run to show";
  const std::optional<VideoFormat> format = VideoFormatFor(path);
  if (!format) return "'" + path + "': the video's name must end in .mp4, .webm or .gif";
  width = std::max(2, width / 2 * 2);
  height = std::max(2, height / 2 * 2);
  if (width > kLargestVideoSide || height > kLargestVideoSide) return "the video is larger than 8192 pixels a side";
  if (sound && *format == VideoFormat::Gif) return "a GIF has no sound; record an .mp4 or a .webm";
  // From here on an early return leaves the clean-up to the destructor, which deletes the
  // temporary file unless Finish succeeded.
  VideoEncoder encoder;
  if (std::string problem = encoder.Open(path, *format); !problem.empty()) return problem;
  const int runFrames = VideoRunFrames(seconds);
  std::vector<float> track;
  std::size_t taken = 0;  // sample frames handed to the encoder
  if (sound) {
    track = RaceSoundTrack(runs, pace, runFrames, runFrames + kVideoHoldFrames);
    // Each request goes on where the last one stopped, with silence past the track's end. Both
    // captures are references, so track and taken must outlive the requests.
    encoder.SetAudioSource([&track, &taken](float* out, std::size_t frames) {
      for (std::size_t i = 0; i < frames * kSoundChannels; ++i) {
        const std::size_t at = taken * kSoundChannels + i;
        out[i] = at < track.size() ? track[at] : 0.0f;
      }
      taken += frames;
    });
  }
  // The colours a frame may hold; text edges take the nearest of them.
  std::vector<std::uint32_t> colours = {kPaneBackground, kPaneText, 0x1A1A1A};
  for (int g = 0x30; g < 0xF0; g += 0x18) colours.push_back(std::uint32_t(g) * 0x010101);
  for (const Recording& r : runs) {
    colours.push_back(r.Background);
    colours.push_back(r.Foreground);
    colours.push_back(r.Highlight);
    // Swaps the outer bytes into the frame's order: 0x112233 becomes 0x332211.
    for (const TSortElement& e : r.Start) colours.push_back(((e.Color & 0xFF) << 16) | (e.Color & 0xFF00) | ((e.Color >> 16) & 0xFF));
  }
  // Only a GIF uses this list: up to 256 distinct colours become its exact palette, more make the
  // encoder take fixed colour levels.
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  if (std::string problem = encoder.Start(width, height, kVideoFramesPerSecond, colours); !problem.empty())
    return problem;

  const std::uint64_t length = LongestRun(runs);
  std::vector<std::unique_ptr<RecordingCursor>> cursors;
  std::vector<std::unique_ptr<PaneRenderer>> renderers;
  for (const Recording& r : runs) {
    cursors.push_back(std::make_unique<RecordingCursor>(r));
    renderers.push_back(std::make_unique<PaneRenderer>(r));
  }
  const std::vector<PaneRect> grid = PaneGrid(int(runs.size()), width, height);
  std::vector<std::uint32_t> frame(std::size_t(width) * std::size_t(height), kPaneBackground);
  std::vector<int> changed;
  for (int f = 0; f < runFrames + kVideoHoldFrames; ++f) {
    // The last run frame shows the end.
    const std::uint64_t p = FramePosition(f, runFrames, length);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      RecordingCursor& c = *cursors[i];
      const std::uint64_t target = PaneCallAt(pace, p, runs[i].Calls(), length);
      changed.clear();
      bool whole = f == 0;
      // Positions do not fall from frame to frame, so the unsigned difference cannot wrap. A seek
      // yields no list of changed columns, so the whole picture is repainted.
      if (target - c.Call() > 2 * runs[i].KeyInterval()) {
        c.SeekTo(target);
        whole = true;
      }
      while (c.Call() < target) c.Step(whole ? nullptr : &changed);
      if (whole) {
        renderers[i]->Update(c);
      } else {
        // Several steps may touch one column; it needs painting once.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        renderers[i]->Update(c, &changed);
      }
      const PaneRect& g = grid[i];
      renderers[i]->Draw(c, frame.data(), width, g.X, g.Y, g.Width, g.Height);
    }
    if (std::string problem = encoder.AddFrame(frame.data(), width); !problem.empty()) return problem;
  }
  // Flushes the encoder, writes the trailer and renames the temporary file to `path`, where the
  // video first appears.
  return encoder.Finish();
}

}  // namespace ord
