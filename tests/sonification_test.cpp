// The run's sound: a known sequence of calls rendered into a buffer and taken apart
// again (pitch per key, envelope, clipping, the thinning of fast calls, chunking).

#include "run/sonification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ord {
namespace {

using Voices = std::vector<SoundMixer::VoiceSetup>;

SoundEvent Call(std::int64_t sample, int key, int voice = 0) {
  SoundEvent e;
  e.Sample = sample;
  e.Voice = voice;
  e.KeyCount = 1;
  e.Keys[0] = key;
  return e;
}

SoundEvent Comparison(std::int64_t sample, int a, int b, int voice = 0) {
  SoundEvent e = Call(sample, a, voice);
  e.KeyCount = 2;
  e.Keys[1] = b;
  return e;
}

// One channel of samples [from, from + count) of an interleaved track.
std::vector<float> Channel(const std::vector<float>& track, int channel, std::int64_t from, int count) {
  std::vector<float> out;
  for (std::int64_t s = from; s < from + count; ++s) out.push_back(track[std::size_t(2 * s + channel)]);
  return out;
}

// The frequency from the rising zero crossings, each placed between its two samples.
double MeasuredHz(const std::vector<float>& x) {
  double first = -1, last = -1;
  int periods = -1;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double at = double(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0) first = at;
      last = at;
      ++periods;
    }
  }
  return periods > 0 ? periods * kSoundRate / (last - first) : 0;
}

TEST(SonificationTest, KeysSpreadExponentiallyOverThePitchRange) {
  constexpr int kRows = 300;
  EXPECT_DOUBLE_EQ(ToneFrequency(0, kRows), kLowestToneHz);
  EXPECT_NEAR(ToneFrequency(kRows, kRows), kHighestToneHz, 1e-9);
  EXPECT_NEAR(ToneFrequency(kRows / 2, kRows), std::sqrt(kLowestToneHz * kHighestToneHz), 1e-9);
  EXPECT_DOUBLE_EQ(ToneFrequency(-5, kRows), kLowestToneHz);  // clamped
  EXPECT_NEAR(ToneFrequency(kRows + 9, kRows), kHighestToneHz, 1e-9);
}

// Tones far apart, one key each: every tone has the pitch of its key and an envelope
// that starts at zero and dies away to zero before the next.
TEST(SonificationTest, EachToneHasThePitchOfItsKeyAndStartsAndEndsAtZero) {
  constexpr int kRows = 100;
  constexpr std::int64_t kGap = 4800;  // 100 ms between the calls
  const std::vector<int> keys = {0, 7, 25, 50, 77, 100, 3};
  std::vector<SoundEvent> events;
  for (std::size_t i = 0; i < keys.size(); ++i) events.push_back(Call(std::int64_t(i) * kGap, keys[i]));
  const std::vector<float> track = RenderSoundTrack({{0, kRows}}, events, keys.size() * kGap);

  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::int64_t start = std::int64_t(i) * kGap;
    SCOPED_TRACE("key " + std::to_string(keys[i]));
    const std::vector<float> left = Channel(track, 0, start, kCallToneSamples);
    const double expected = ToneFrequency(keys[i], kRows);
    EXPECT_NEAR(MeasuredHz(left), expected, expected * 0.005);
    EXPECT_EQ(left.front(), 0.0f);
    EXPECT_LT(std::fabs(left.back()), 1e-4);
    float loudest = 0;
    for (float v : left) loudest = std::max(loudest, std::fabs(v));
    EXPECT_GT(loudest, 0.05f);  // audible
    // Silence after the tone, on both sides of the centre.
    for (int channel : {0, 1})
      for (float v : Channel(track, channel, start + kCallToneSamples, int(kGap - kCallToneSamples)))
        ASSERT_EQ(v, 0.0f);
  }
}

// A flood of comparisons in two voices: nothing reaches full scale, each voice keeps
// only the last call of every slot, and a voice panned hard to one side is silent on
// the other.
TEST(SonificationTest, FastCallsAreThinnedAndNeverClip) {
  constexpr int kRows = 1000;
  constexpr std::int64_t kFrames = 2 * kSoundRate;
  std::vector<SoundEvent> flood, lastOfSlot;
  std::uint32_t seed = 12345;
  for (std::int64_t s = 0; s < kFrames; s += 3) {
    for (int voice = 0; voice < 2; ++voice) {
      seed = seed * 1664525u + 1013904223u;
      const int a = int(seed % (kRows + 1)), b = int((seed >> 11) % (kRows + 1));
      flood.push_back(Comparison(s, a, b, voice));
      const bool lastInSlot = (s + 3) / kSoundSlotSamples != s / kSoundSlotSamples || s + 3 >= kFrames;
      if (lastInSlot) lastOfSlot.push_back(flood.back());
    }
  }
  const Voices voices = {{-1, kRows}, {1, kRows}};
  const std::vector<float> track = RenderSoundTrack(voices, flood, kFrames);
  float loudest = 0;
  for (float v : track) loudest = std::max(loudest, std::fabs(v));
  EXPECT_LT(loudest, 1.0f);
  EXPECT_GT(loudest, 0.1f);
  for (std::int16_t v : ToInt16(track)) ASSERT_LT(std::abs(int(v)), 32767);

  EXPECT_EQ(RenderSoundTrack(voices, lastOfSlot, kFrames), track);

  // Only the left voice: its right channel stays silent.
  std::vector<SoundEvent> leftOnly;
  for (const SoundEvent& e : flood)
    if (e.Voice == 0) leftOnly.push_back(e);
  const std::vector<float> left = RenderSoundTrack(voices, leftOnly, kFrames);
  float right = 0;
  for (std::size_t i = 1; i < left.size(); i += 2) right = std::max(right, std::fabs(left[i]));
  EXPECT_LT(right, 1e-6f);
}

// The same events give the same samples, rendered at once or in uneven chunks with
// the events fed just in time.
TEST(SonificationTest, ChunksAndRepeatsGiveTheSameSamples) {
  constexpr int kRows = 64;
  constexpr std::size_t kFrames = 30000;
  std::vector<SoundEvent> events;
  for (int i = 0; i < 500; ++i) {
    events.push_back(Comparison(i * 57, i % (kRows + 1), (i * 7) % (kRows + 1), i % 2));
    if (i % 3 == 0) events.push_back(Call(i * 57 + 20, (i * 13) % (kRows + 1), 1));
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const SoundEvent& a, const SoundEvent& b) { return a.Sample < b.Sample; });
  const Voices voices = {{-0.5f, kRows}, {0.5f, kRows}};
  const std::vector<float> whole = RenderSoundTrack(voices, events, kFrames);
  EXPECT_EQ(RenderSoundTrack(voices, events, kFrames), whole);

  SoundMixer mixer(voices);
  std::vector<float> chunked(kFrames * 2);
  std::size_t done = 0, next = 0;
  const std::size_t sizes[] = {1, 199, 200, 401, 1600, 7, 3000};
  for (int round = 0; done < kFrames; ++round) {
    const std::size_t n = std::min(sizes[round % 7], kFrames - done);
    // Every event of a slot that starts inside the chunk, as the contract asks.
    const std::int64_t end = std::int64_t(done + n);
    const std::int64_t needed = (end + kSoundSlotSamples - 1) / kSoundSlotSamples * kSoundSlotSamples;
    while (next < events.size() && events[next].Sample < needed) mixer.Add(events[next++]);
    mixer.Render(chunked.data() + 2 * done, n);
    done += n;
  }
  EXPECT_EQ(chunked, whole);
}

}  // namespace
}  // namespace ord
