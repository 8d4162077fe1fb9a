// The end beep: samples of a sine tone, written to ALSA's default device. libasound is
// opened with dlopen, and only the handful of its functions declared below are used, so
// neither its headers nor the library are needed to build.

#include "gui/tone.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace ord {

namespace {

// The parts of ALSA's stable C interface that a tone needs (alsa/pcm.h).
struct snd_pcm_t;
constexpr int kPlaybackStream = 0;       // SND_PCM_STREAM_PLAYBACK
constexpr int kFormatS16LittleEndian = 2;  // SND_PCM_FORMAT_S16_LE
constexpr int kAccessInterleaved = 3;    // SND_PCM_ACCESS_RW_INTERLEAVED
using PcmOpen = int (*)(snd_pcm_t**, const char*, int, int);
using PcmSetParams = int (*)(snd_pcm_t*, int, int, unsigned, unsigned, int, unsigned);
using PcmWrite = long (*)(snd_pcm_t*, const void*, unsigned long);
using PcmRecover = int (*)(snd_pcm_t*, int, int);
using PcmDrain = int (*)(snd_pcm_t*);
using PcmClose = int (*)(snd_pcm_t*);
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

constexpr unsigned kSampleRate = 44100;
constexpr unsigned kChannels = 1;
constexpr unsigned kLatencyMicroseconds = 100000;
constexpr double kAmplitude = 0.3 * 32767;
// The tone fades in and out over this long, so it starts and stops without a click.
constexpr double kFadeSeconds = 0.005;
constexpr const char* kLibraryName = "libasound.so.2";
constexpr const char* kDevice = "default";

// ALSA's complaints about a missing card would otherwise go to standard error.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct Alsa {
  PcmOpen Open = nullptr;
  PcmSetParams SetParams = nullptr;
  PcmWrite Write = nullptr;
  PcmRecover Recover = nullptr;
  PcmDrain Drain = nullptr;
  PcmClose Close = nullptr;
  bool Loaded = false;
};

template <typename F>
bool Resolve(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// Loads the library once; the handle stays open for the life of the program.
const Alsa& LoadAlsa() {
  static Alsa alsa;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    SetErrorHandler setErrorHandler = nullptr;
    if (Resolve(library, "snd_lib_error_set_handler", setErrorHandler))
      setErrorHandler(&SilentAlsaError);
    alsa.Loaded = Resolve(library, "snd_pcm_open", alsa.Open) &&
                  Resolve(library, "snd_pcm_set_params", alsa.SetParams) &&
                  Resolve(library, "snd_pcm_writei", alsa.Write) &&
                  Resolve(library, "snd_pcm_recover", alsa.Recover) &&
                  Resolve(library, "snd_pcm_drain", alsa.Drain) &&
                  Resolve(library, "snd_pcm_close", alsa.Close);
  });
  return alsa;
}

std::vector<std::int16_t> SineSamples(int frequencyHz, int milliseconds) {
  const std::size_t count = std::size_t(kSampleRate) * std::size_t(milliseconds) / 1000;
  const std::size_t fade = std::size_t(kFadeSeconds * kSampleRate);
  std::vector<std::int16_t> samples(count);
  const double step = 2.0 * M_PI * frequencyHz / kSampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    double gain = 1.0;
    if (i < fade) gain = double(i) / fade;
    if (count - i < fade) gain = double(count - i) / fade;
    samples[i] = std::int16_t(std::lround(kAmplitude * gain * std::sin(step * double(i))));
  }
  return samples;
}

}  // namespace

bool PlayTone(int frequencyHz, int milliseconds) {
  if (frequencyHz <= 0 || milliseconds <= 0) return false;
  const Alsa& alsa = LoadAlsa();
  if (!alsa.Loaded) return false;
  snd_pcm_t* pcm = nullptr;
  if (alsa.Open(&pcm, kDevice, kPlaybackStream, 0) < 0 || pcm == nullptr) return false;
  bool played = false;
  if (alsa.SetParams(pcm, kFormatS16LittleEndian, kAccessInterleaved, kChannels, kSampleRate,
                     /*soft_resample=*/1, kLatencyMicroseconds) >= 0) {
    const std::vector<std::int16_t> samples = SineSamples(frequencyHz, milliseconds);
    std::size_t done = 0;
    played = true;
    while (done < samples.size()) {
      long n = alsa.Write(pcm, samples.data() + done, samples.size() - done);
      if (n < 0) n = alsa.Recover(pcm, int(n), /*silent=*/1);
      if (n < 0) {
        played = false;
        break;
      }
      done += std::size_t(n);
    }
    if (played) alsa.Drain(pcm);
  }
  alsa.Close(pcm);
  return played;
}

}  // namespace ord
