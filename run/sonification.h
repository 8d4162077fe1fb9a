#pragma once
// The sound of a run: every sounding call becomes a short tone whose pitch follows the
// key it touches (a comparison sounds both keys), mixed into interleaved stereo at a
// fixed rate. Nothing here knows a device or a file: the desktop program plays the
// samples, the batch tool encodes them into a video's audio track.
//
// Rendering is sample-exact and deterministic: the same events give the same samples,
// whether rendered in one piece or in chunks of any size.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ord {

inline constexpr int kSoundRate = 48000;  // samples per second and channel
inline constexpr int kSoundChannels = 2;  // interleaved left, right

// The pitch range the keys are spread over (exponentially: equal key steps are equal
// musical intervals).
inline constexpr double kLowestToneHz = 120;
inline constexpr double kHighestToneHz = 1200;

// A voice keeps at most one call per slot of this many samples (the most recent one
// wins): 240 tones a second, so fast playback stays a texture. 1600 samples, one video
// frame at 30 frames a second, hold exactly 8 slots.
inline constexpr int kSoundSlotSamples = 200;
// A call's tone: 40 ms, rising over 2 ms and falling away over the rest.
inline constexpr int kCallToneSamples = 1920;
inline constexpr int kCallToneAttack = 96;

// The frequency of key 0..rows (clamped) in a set of `rows` key steps.
double ToneFrequency(int key, int rows);

// A call that sounds: when it is heard (in samples from the track's start) and the keys
// it touches (one or two).
struct SoundEvent {
  std::int64_t Sample = 0;
  int Voice = 0;
  int KeyCount = 0;
  int Keys[2] = {0, 0};
};

// A tone by itself (the end beep): a sine of Hz, Length samples, fading in and out over
// Fade samples, Amplitude 0..1 before the volume.
struct FreeTone {
  double Hz = 880;
  int Length = 0;
  int Fade = 0;
  float Amplitude = 0.3f;
  float Pan = 0;  // -1 left .. 1 right
};

// Mixes the voices of one track. Each voice has its pan and its rows (the key range of
// its set); its events come in nondecreasing Sample order. Render produces the next
// samples; every event that starts before the rendered end must have been added first
// (an event for a slot already sounding is dropped: that slot's call was heard).
class SoundMixer {
 public:
  struct VoiceSetup {
    float Pan = 0;  // -1 left .. 1 right
    int Rows = 1;
  };
  explicit SoundMixer(std::vector<VoiceSetup> voices);
  // New voices from the next slot not yet sounding on; the tones that sound go on.
  void SetVoices(std::vector<VoiceSetup> voices);
  // The first sample of the first slot still open to a call: an event there is heard
  // as soon as the mixer can place it.
  std::int64_t NextOpenSample() const;

  void Add(const SoundEvent& event);
  // Starts `tone` at the next sample to be rendered.
  void AddTone(const FreeTone& tone);
  // Interleaved stereo: frames x 2 floats, each strictly inside -1..1.
  void Render(float* interleaved, std::size_t frames);
  // Gain after the limiter, 0..1 (the volume slider).
  void SetVolume(float volume);

  std::int64_t Rendered() const { return rendered_; }
  // No tone is sounding or waiting.
  bool Silent() const;
  int Voices() const { return int(voices_.size()); }

 private:
  struct Tone {
    std::int64_t Start;
    std::uint32_t PhaseStep;
    int Length, Attack, Release;
    float Left, Right;  // amplitude with pan and the voice gain
    std::uint64_t Order;  // ties of Start: the order of adding
  };
  struct Voice {
    VoiceSetup Setup;
    bool Pending = false;
    std::int64_t PendingSlot = 0;
    SoundEvent PendingEvent;
    std::int64_t DecidedSlots = 0;  // slots before this one have sounded or stayed silent
  };
  void Decide(Voice& voice);
  void StartTone(const Tone& tone);

  std::vector<Voice> voices_;
  std::vector<Tone> tones_;  // sounding or waiting, by (Start, Order)
  std::vector<float> mix_;
  std::int64_t rendered_ = 0;
  std::uint64_t order_ = 0;
  float voiceGain_ = 1;
  float volume_ = 1;
};

// A whole track of `frames` sample frames from its events, in one go.
std::vector<float> RenderSoundTrack(const std::vector<SoundMixer::VoiceSetup>& voices,
                                    const std::vector<SoundEvent>& events, std::size_t frames);

// The same samples as 16-bit integers.
std::vector<std::int16_t> ToInt16(const std::vector<float>& samples);

}  // namespace ord
