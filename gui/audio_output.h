#pragma once
// The program's sound: one stereo stream through Qt Multimedia, rendered by the run's
// synthesiser (run/sonification.h) in a thread of its own as the device's buffer has
// room, a few tens of milliseconds ahead of what is heard. It carries the end beep and the voices of a
// playback (one per pane, each with its pan).
//
// Without a sound device, or with one that will not open, everything stays silent:
// no message, no wait. The device is opened on first use.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "run/sonification.h"

namespace ord {

enum class AudioState {
  Closed,    // not asked for yet
  Playing,   // a device takes the samples
  NoDevice,  // the system offers no output device
  Failed,    // a device is there but would not take the stream
};

class AudioOutput {
 public:
  // The program's one output; it lives until the application object ends. Needs a
  // QCoreApplication (without one it stays silent).
  static AudioOutput& Instance();

  // Opens the device if that has not been tried yet; true while samples go to one.
  bool Open();
  // Closes the device (the next Open opens it again); for the benchmark, which measures
  // sound off with no stream at all.
  void Close();
  AudioState State() const;

  // Plays a sine tone (the end beep: 880 Hz, 200 ms) and returns once it has been
  // handed to the device, like the system beep it stands for; at once and false
  // without a device. Never waits much longer than the tone lasts.
  bool PlayTone(int frequencyHz, int milliseconds);

  // The voices of a playback, one per pane (its pan and its set's rows); replaces any
  // voices before. A voice's calls come through Feed: each sounds the keys it
  // touches at the next slot the device has not taken yet; of several calls within a
  // slot (1/240 s) the most recent sounds.
  void StartVoices(const std::vector<SoundMixer::VoiceSetup>& voices);
  // Returns the sample (counted from the stream's start) at which the call's tone
  // begins, or -1 while nothing plays.
  std::int64_t Feed(int voice, int keyCount, int keyA, int keyB);
  // No voice any more: what sounds dies away by itself.
  void StopVoices();
  // 0..1, for everything the output plays.
  void SetVolume(float volume);

  // The longest wait from a call given to Feed until its tone reaches the device's
  // end of the stream, in ms (the device may add its own delay).
  static int LatencyMilliseconds();

  // For the benchmark's latency: called in the audio thread after each write to the
  // device with the stream's samples written [From, To) and the samples the device's
  // buffer held before it (what plays before From). Null: nothing is called.
  struct Written {
    std::int64_t From = 0, To = 0, QueuedBefore = 0;
  };
  void SetWriteProbe(std::function<void(const Written&)> probe);

  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  struct Stream;  // the device, its thread and the mixer (audio_output.cpp)

 private:
  AudioOutput();
  std::unique_ptr<Stream> stream_;
};

}  // namespace ord
