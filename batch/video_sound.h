#pragma once
// ordnarium-batch --video FILE --sound: the recorded run's audio track. Every counted
// call that touches elements sounds the keys it touches (KeysTouched), at the
// moment of the video that shows it: the calls of a frame are spread evenly over that
// frame's samples, so each tone belongs to the frame that first shows its call.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/trace.h"
#include "run/sonification.h"

namespace ord {

// Audio samples per video frame (48 kHz at 30 frames a second: 1600, 8 slots).
int SoundSamplesPerFrame();

// The sample at which call `call` (1 for the first) sounds, in a run of `calls` calls
// whose frames run over `runFrames` frames: frame j shows call floor(j calls / runFrames),
// so call k falls in the first frame j with floor(j calls / runFrames) >= k. Calls past
// `calls` sound at the first frame of the finished set (frame runFrames).
std::int64_t VideoSampleOfCall(std::uint64_t call, std::uint64_t calls, int runFrames);

// One run's voice. Pulled as the frames go, it is the track of this voice alone,
// centred; its Events are what a mixer of several voices (several runs in one video)
// needs of it.
class VideoSound {
 public:
  explicit VideoSound(int runFrames, int voice = 0) : runFrames_(runFrames), voice_(voice) {}

  // The batch's observers: a run starts, a counted primitive call is made (before its
  // effect, from whichever thread makes it).
  void RunStarted();
  void Call(TraceOp op, int a, int b);
  // After the silent run, which counted the calls, on a set of `rows` key steps.
  void BeginRecording(int rows);
  // The next `frames` sample frames of the track (interleaved stereo): the encoder
  // takes them as the frames before them are written.
  void Pull(float* interleaved, std::size_t frames);
  // The recorded run's sounding calls, the last of each slot (all that a mixer keeps),
  // with this voice's number; after the run.
  std::vector<SoundEvent> Events();

 private:
  void Sound(std::int64_t sample, int keyCount, int a, int b);

  std::mutex mutex_;
  int runFrames_ = 0;
  int voice_ = 0;
  std::vector<SoundEvent> events_;
  std::uint64_t calls_ = 0;    // calls of the current run
  std::uint64_t counted_ = 0;  // calls of the silent run
  std::optional<SoundMixer> mixer_;
};

}  // namespace ord
