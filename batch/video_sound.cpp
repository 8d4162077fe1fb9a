// The calls of a recorded run as sound events, placed on the video's time line.

#include "batch/video_sound.h"

#include <algorithm>
#include <cstdint>

#include "batch/call_keys.h"
#include "batch/video_recorder.h"
#include "engine/run_state.h"

namespace ord {

// Places the calls of a recorded run on the audio time line. In the silent run Call only counts;
// BeginRecording keeps that count and creates the mixer, whose presence makes later calls sound.
// RunStarted has to come between the two runs to restart the numbering. One mutex guards the state
// shared by Call, Pull and Events.
int SoundSamplesPerFrame() { return kSoundRate / kVideoFramesPerSecond; }

std::int64_t VideoSampleOfCall(std::uint64_t call, std::uint64_t calls, int runFrames) {
  const std::int64_t perFrame = SoundSamplesPerFrame();
  if (calls == 0 || runFrames <= 0) return 0;
  const std::uint64_t k = std::max<std::uint64_t>(call, 1);
  if (k > calls) return std::int64_t(runFrames) * perFrame;
  using Wide = unsigned __int128;
  const Wide frames = Wide(unsigned(runFrames));
  // The first frame to show call k is kR/N rounded up, so before < k <= shown and the division
  // below never meets zero. With 10 calls over 4 frames, call 4 gives j = 2, before = 2, shown =
  // 5: it sounds a third into frame 2.
  const std::uint64_t j = std::uint64_t((Wide(k) * frames + calls - 1) / calls);
  const std::uint64_t before = std::uint64_t(Wide(j - 1) * calls / frames);  // shown by frame j-1
  const std::uint64_t shown = std::uint64_t(Wide(j) * calls / frames);       // shown by frame j
  const std::uint64_t offset = std::uint64_t(Wide(k - before - 1) * Wide(perFrame) / (shown - before));
  return std::int64_t(j) * perFrame + std::int64_t(offset);
}

void VideoSound::RunStarted() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_ = 0;
  events_.clear();
}

void VideoSound::BeginRecording(int rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  counted_ = calls_;
  events_.clear();
  mixer_.emplace(std::vector<SoundMixer::VoiceSetup>{{0, std::max(rows, 1)}});
}

// Expects mutex_ held and mixer_ present, as Call ensures.
void VideoSound::Sound(std::int64_t sample, int keyCount, int a, int b) {
  SoundEvent e;
  e.Sample = sample;
  e.Voice = voice_;
  e.KeyCount = keyCount;
  e.Keys[0] = a;
  e.Keys[1] = b;
  if (!events_.empty() && events_.back().Sample / kSoundSlotSamples == sample / kSoundSlotSamples) {
    events_.back() = e;  // the most recent call of a slot wins
  } else {
    events_.push_back(e);
  }
  // The event list keeps voice_, but this mixer was set up with a single voice, index 0.
  e.Voice = 0;
  mixer_->Add(e);
}

void VideoSound::Call(TraceOp op, int a, int b) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted before either way out, since calls without keys also take up time.
  const std::uint64_t call = ++calls_;
  if (!mixer_) return;
  const CallKeys keys = KeysTouched(CallAboutToBeMade(op, a, b));
  if (keys.Count > 0) Sound(VideoSampleOfCall(call, counted_, runFrames_), keys.Count, keys.Keys[0], keys.Keys[1]);
}

void VideoSound::Pull(float* interleaved, std::size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!mixer_) {
    std::fill_n(interleaved, frames * kSoundChannels, 0.0f);
    return;
  }
  mixer_->Render(interleaved, frames);
}

std::vector<SoundEvent> VideoSound::Events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

}  // namespace ord
