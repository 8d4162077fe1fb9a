// The tones of a run and their mix: sines from a table stepped by a 32-bit phase
// (exact and the same in every chunking), raised-cosine envelopes, equal-power pan, a
// soft limiter that never lets a sample reach full scale.

#include "run/sonification.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <utility>

namespace ord {

namespace {

constexpr int kSineBits = 12;  // a table of 4096 steps per turn
constexpr int kSineSize = 1 << kSineBits;
constexpr int kFractionBits = 32 - kSineBits;
constexpr float kFractionScale = 1.0f / float(1u << kFractionBits);
constexpr int kFadeSize = 1024;  // steps of the raised cosine from 0 to 1

// A call's tone before the voice gain: twenty overlapping tones stay below the limiter's
// knee most of the time.
constexpr float kCallToneAmplitude = 0.12f;
// The limiter: linear up to the knee, then bending smoothly towards full scale.
constexpr double kKnee = 0.5;
constexpr float kCeiling = 32767.0f / 32768.0f;

struct Tables {
  std::array<float, kSineSize + 1> Sine;
  std::array<float, kFadeSize + 1> Fade;
  Tables() {
    for (int i = 0; i <= kSineSize; ++i) Sine[std::size_t(i)] = float(std::sin(2 * M_PI * i / kSineSize));
    for (int i = 0; i <= kFadeSize; ++i)
      Fade[std::size_t(i)] = float(0.5 - 0.5 * std::cos(M_PI * i / kFadeSize));
  }
};
const Tables& T() {
  static const Tables tables;
  return tables;
}

float SineAt(std::uint32_t phase) {
  const std::uint32_t index = phase >> kFractionBits;
  const float fraction = float(phase & ((1u << kFractionBits) - 1)) * kFractionScale;
  const float a = T().Sine[index], b = T().Sine[index + 1];
  return a + (b - a) * fraction;
}

// The raised cosine at step/steps, 0 at 0 and 1 at steps.
float FadeAt(int step, int steps) {
  const std::int64_t scaled = std::int64_t(step) * kFadeSize;
  const int index = int(scaled / steps);
  if (index >= kFadeSize) return 1;
  const float fraction = float(scaled % steps) / float(steps);
  const float a = T().Fade[std::size_t(index)], b = T().Fade[std::size_t(index) + 1];
  return a + (b - a) * fraction;
}

std::uint32_t PhaseStepOf(double hz) {
  return std::uint32_t(std::llround(hz / kSoundRate * 4294967296.0));
}

// Equal power: the middle gives each side 1/sqrt(2).
void PanGains(float pan, float amplitude, float& left, float& right) {
  const double angle = (std::clamp(double(pan), -1.0, 1.0) + 1) * M_PI / 4;
  left = float(amplitude * std::cos(angle));
  right = float(amplitude * std::sin(angle));
}

float Limit(float x) {
  const double magnitude = std::fabs(double(x));
  if (magnitude <= kKnee) return x;
  const double bent = kKnee + (1 - kKnee) * std::tanh((magnitude - kKnee) / (1 - kKnee));
  const float y = std::min(float(bent), kCeiling);
  return x < 0 ? -y : y;
}

}  // namespace

double ToneFrequency(int key, int rows) {
  const double span = std::max(rows, 1);
  const double x = std::clamp(double(key), 0.0, span) / span;
  return kLowestToneHz * std::pow(kHighestToneHz / kLowestToneHz, x);
}

SoundMixer::SoundMixer(std::vector<VoiceSetup> voices) { SetVoices(std::move(voices)); }

void SoundMixer::SetVoices(std::vector<VoiceSetup> voices) {
  voices_.clear();
  for (const VoiceSetup& setup : voices) {
    Voice voice;
    voice.Setup = setup;
    voice.DecidedSlots = NextOpenSample() / kSoundSlotSamples;
    voices_.push_back(voice);
  }
  // Independent voices add up in power, not in amplitude.
  voiceGain_ = float(1 / std::sqrt(double(std::max<std::size_t>(voices_.size(), 1))));
}

std::int64_t SoundMixer::NextOpenSample() const {
  return (rendered_ + kSoundSlotSamples - 1) / kSoundSlotSamples * kSoundSlotSamples;
}

void SoundMixer::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool SoundMixer::Silent() const {
  return tones_.empty() &&
         std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Pending; });
}

void SoundMixer::Add(const SoundEvent& event) {
  if (event.Voice < 0 || event.Voice >= int(voices_.size()) || event.KeyCount <= 0) return;
  Voice& voice = voices_[std::size_t(event.Voice)];
  const std::int64_t slot = std::max<std::int64_t>(event.Sample, 0) / kSoundSlotSamples;
  if (slot < voice.DecidedSlots) return;
  if (voice.Pending && slot > voice.PendingSlot) Decide(voice);
  voice.Pending = true;
  voice.PendingSlot = slot;
  voice.PendingEvent = event;
}

void SoundMixer::Decide(Voice& voice) {
  voice.Pending = false;
  voice.DecidedSlots = voice.PendingSlot + 1;
  const SoundEvent& e = voice.PendingEvent;
  for (int k = 0; k < std::min(e.KeyCount, 2); ++k) {
    Tone t{};
    t.Start = voice.PendingSlot * kSoundSlotSamples;
    t.PhaseStep = PhaseStepOf(ToneFrequency(e.Keys[k], voice.Setup.Rows));
    t.Length = kCallToneSamples;
    t.Attack = kCallToneAttack;
    t.Release = kCallToneSamples - kCallToneAttack;
    PanGains(voice.Setup.Pan, kCallToneAmplitude * voiceGain_, t.Left, t.Right);
    t.Order = std::uint64_t(e.Voice) * 2 + std::uint64_t(k);
    StartTone(t);
  }
}

void SoundMixer::AddTone(const FreeTone& tone) {
  if (tone.Length <= 0) return;
  Tone t{};
  t.Start = rendered_;
  t.PhaseStep = PhaseStepOf(tone.Hz);
  t.Length = tone.Length;
  t.Attack = t.Release = std::clamp(tone.Fade, 1, std::max(1, tone.Length / 2));
  PanGains(tone.Pan, std::clamp(tone.Amplitude, 0.0f, 1.0f), t.Left, t.Right);
  // After every voice's tones of the same start.
  t.Order = std::uint64_t(voices_.size()) * 2 + order_++;
  StartTone(t);
}

void SoundMixer::StartTone(const Tone& tone) {
  // The sum at each sample runs in (Start, Order) order, whichever way the tones came.
  const auto before = [](const Tone& a, const Tone& b) {
    return a.Start != b.Start ? a.Start < b.Start : a.Order < b.Order;
  };
  tones_.insert(std::upper_bound(tones_.begin(), tones_.end(), tone, before), tone);
}

void SoundMixer::Render(float* interleaved, std::size_t frames) {
  const std::int64_t begin = rendered_;
  const std::int64_t end = begin + std::int64_t(frames);
  for (Voice& voice : voices_) {
    if (voice.Pending && voice.PendingSlot * kSoundSlotSamples < end) Decide(voice);
    // A slot that has begun to play is decided, even when it stays silent.
    voice.DecidedSlots = std::max(voice.DecidedSlots, (end + kSoundSlotSamples - 1) / kSoundSlotSamples);
  }
  mix_.assign(frames * 2, 0.0f);
  for (const Tone& t : tones_) {
    if (t.Start >= end) break;
    const std::int64_t from = std::max(begin, t.Start);
    const std::int64_t to = std::min(end, t.Start + t.Length);
    const int fallFrom = t.Length - t.Release;
    float* out = mix_.data() + 2 * (from - begin);
    for (std::int64_t s = from; s < to; ++s, out += 2) {
      const int n = int(s - t.Start);
      float envelope = 1;
      if (n < t.Attack) {
        envelope = FadeAt(n, t.Attack);
      } else if (n >= fallFrom) {
        envelope = FadeAt(t.Length - n, t.Release);
      }
      const float v = envelope * SineAt(std::uint32_t(std::uint64_t(n) * t.PhaseStep));
      out[0] += v * t.Left;
      out[1] += v * t.Right;
    }
  }
  tones_.erase(std::remove_if(tones_.begin(), tones_.end(),
                              [end](const Tone& t) { return t.Start + t.Length <= end; }),
               tones_.end());
  for (std::size_t i = 0; i < frames * 2; ++i) interleaved[i] = Limit(mix_[i]) * volume_;
  rendered_ = end;
}

std::vector<float> RenderSoundTrack(const std::vector<SoundMixer::VoiceSetup>& voices,
                                    const std::vector<SoundEvent>& events, std::size_t frames) {
  SoundMixer mixer(voices);
  for (const SoundEvent& e : events) mixer.Add(e);
  std::vector<float> samples(frames * 2);
  mixer.Render(samples.data(), frames);
  return samples;
}

std::vector<std::int16_t> ToInt16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    out[i] = std::int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace ord
