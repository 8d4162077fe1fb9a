// The sound device on Qt Multimedia: a QAudioSink in a thread of its own, topped up
// by a timer of that thread with the mixer's next samples whenever the device's
// buffer has room. Callers on any thread add tones and calls to the mixer under one
// lock.

#include "gui/audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ord {

namespace {

// The device's buffer: the delay between a call and its tone, and the margin against
// the audio thread being late.
constexpr int kLatencyMilliseconds = 30;
// How often the device's buffer is topped up: well within its length.
constexpr int kTopUpMilliseconds = 5;
// The end beep fades in and out over 5 ms, so it starts and stops without a click.
constexpr int kBeepFadeSamples = kSoundRate / 200;
constexpr float kBeepAmplitude = 0.3f;
// How much longer than its tone a beep may wait for a slow device.
constexpr std::chrono::milliseconds kBeepGrace{300};

AudioOutput* gOutput = nullptr;

// The sound system's complaint about a missing server would otherwise reach standard
// error: a machine without sound runs without a message. Every other message goes on
// to the handler before.
QtMessageHandler gFormerHandler = nullptr;
void DropSoundSystemComplaints(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("PulseAudioService"))) return;
  if (gFormerHandler) {
    gFormerHandler(type, context, text);
  } else {
    qt_message_output(type, context, text);
  }
}

}  // namespace

struct AudioOutput::Stream {
  std::mutex mutex;
  std::condition_variable rendered;  // a top-up has rendered samples
  SoundMixer mixer{{}};
  std::function<void(const Written&)> probe;
  AudioState state = AudioState::Closed;
  bool int16 = false;  // the device takes 16-bit integers rather than floats

  QThread thread;
  QObject* context = nullptr;  // lives in the thread: what runs there runs through it
  QAudioSink* sink = nullptr;  // in the thread
  QIODevice* device = nullptr; // the sink's, written to
  QTimer* topUp = nullptr;     // in the thread

  // Runs f in the audio thread and waits for it.
  template <typename F>
  void InThread(F f) {
    if (QThread::currentThread() == &thread) {
      f();
    } else {
      QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
    }
  }

  // Fills the room in the device's buffer with the mixer's next samples.
  void TopUp() {
    if (!sink || !device) return;
    const std::size_t frames = std::size_t(std::max<qsizetype>(sink->bytesFree(), 0)) / BytesPerFrame();
    if (frames == 0) return;
    std::vector<float> samples(frames * kSoundChannels);
    Written written;
    std::function<void(const Written&)> told;
    {
      std::lock_guard<std::mutex> lock(mutex);
      written.From = mixer.Rendered();
      mixer.Render(samples.data(), frames);
      written.To = mixer.Rendered();
      told = probe;
    }
    if (told) written.QueuedBefore = std::int64_t(std::max<qsizetype>(sink->bufferSize() - sink->bytesFree(), 0)) /
                                     std::int64_t(BytesPerFrame());
    rendered.notify_all();
    if (!int16) {
      device->write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    } else {
      const std::vector<std::int16_t> whole = ToInt16(samples);
      device->write(reinterpret_cast<const char*>(whole.data()), qint64(whole.size() * sizeof(std::int16_t)));
    }
    if (told) told(written);
  }

  std::size_t BytesPerFrame() const {
    return std::size_t(kSoundChannels) * (int16 ? sizeof(std::int16_t) : sizeof(float));
  }

  void OpenDevice();
  void CloseDevice();
};

void AudioOutput::Stream::OpenDevice() {
  // Stays: the sound system may complain again whenever its server goes.
  static const bool filtered = (gFormerHandler = qInstallMessageHandler(&DropSoundSystemComplaints), true);
  (void)filtered;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (state != AudioState::Closed) return;  // opened by an earlier request
  }
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  AudioState result = AudioState::Failed;
  int16 = false;
  if (device.isNull()) {
    result = AudioState::NoDevice;
  } else {
    QAudioFormat format;
    format.setSampleRate(kSoundRate);
    format.setChannelCount(kSoundChannels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format)) {
      format.setSampleFormat(QAudioFormat::Int16);
      int16 = true;
    }
    if (device.isFormatSupported(format)) {
      sink = new QAudioSink(device, format, context);
      sink->setBufferSize(qsizetype(kSoundRate / 1000 * kLatencyMilliseconds) * qsizetype(BytesPerFrame()));
      this->device = sink->start();
      if (this->device && sink->error() == QAudio::NoError) {
        result = AudioState::Playing;
        topUp = new QTimer(context);
        topUp->setTimerType(Qt::PreciseTimer);
        QObject::connect(topUp, &QTimer::timeout, context, [this] { TopUp(); });
        topUp->start(kTopUpMilliseconds);
        TopUp();
        QObject::connect(sink, &QAudioSink::stateChanged, context, [this] {
          if (sink && (sink->error() == QAudio::OpenError || sink->error() == QAudio::FatalError)) {
            std::lock_guard<std::mutex> lock(mutex);
            state = AudioState::Failed;
            rendered.notify_all();
          }
        });
      } else {
        CloseDevice();
      }
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  state = result;
}

void AudioOutput::Stream::CloseDevice() {
  delete topUp;
  topUp = nullptr;
  if (sink) {
    sink->stop();
    delete sink;
    sink = nullptr;
  }
  device = nullptr;
}

AudioOutput& AudioOutput::Instance() {
  // The run's thread (the end beep) and the window's may ask at once.
  static std::mutex creating;
  std::lock_guard<std::mutex> lock(creating);
  if (!gOutput) {
    gOutput = new AudioOutput;
    // Ended with the application object, while Qt Multimedia is still there.
    if (QCoreApplication::instance())
      qAddPostRoutine([] {
        delete gOutput;
        gOutput = nullptr;
      });
  }
  return *gOutput;
}

AudioOutput::AudioOutput() : stream_(std::make_unique<Stream>()) {
  if (!QCoreApplication::instance()) {
    stream_->state = AudioState::NoDevice;
    return;
  }
  stream_->thread.setObjectName("audio");
  stream_->context = new QObject;
  stream_->context->moveToThread(&stream_->thread);
  QObject::connect(&stream_->thread, &QThread::finished, stream_->context, &QObject::deleteLater);
  stream_->thread.start();
}

AudioOutput::~AudioOutput() {
  Stream& s = *stream_;
  if (!s.thread.isRunning()) return;
  s.InThread([&s] { s.CloseDevice(); });
  s.thread.quit();
  s.thread.wait();
}

bool AudioOutput::Open() {
  Stream& s = *stream_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.state != AudioState::Closed) return s.state == AudioState::Playing;
  }
  s.InThread([&s] { s.OpenDevice(); });
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.state == AudioState::Playing;
}

void AudioOutput::Close() {
  Stream& s = *stream_;
  if (!s.thread.isRunning()) return;
  s.InThread([&s] { s.CloseDevice(); });
  std::lock_guard<std::mutex> lock(s.mutex);
  s.state = AudioState::Closed;
  s.rendered.notify_all();
}

AudioState AudioOutput::State() const {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  return stream_->state;
}

int AudioOutput::LatencyMilliseconds() {
  // The device's buffer, a top-up's wait and the wait for the next slot.
  return kLatencyMilliseconds + kTopUpMilliseconds + (kSoundSlotSamples * 1000 + kSoundRate - 1) / kSoundRate;
}

bool AudioOutput::PlayTone(int frequencyHz, int milliseconds) {
  if (frequencyHz <= 0 || milliseconds <= 0) return false;
  if (!Open()) return false;
  Stream& s = *stream_;
  FreeTone tone;
  tone.Hz = frequencyHz;
  tone.Length = int(std::int64_t(kSoundRate) * milliseconds / 1000);
  tone.Fade = kBeepFadeSamples;
  tone.Amplitude = kBeepAmplitude;
  std::unique_lock<std::mutex> lock(s.mutex);
  const std::int64_t end = s.mixer.Rendered() + tone.Length;
  s.mixer.AddTone(tone);
  // Returns as the last of the tone goes to the device, or when the device fails or
  // stalls.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds) + kBeepGrace;
  s.rendered.wait_until(lock, deadline, [&s, end] {
    return s.mixer.Rendered() >= end || s.state != AudioState::Playing;
  });
  return s.state == AudioState::Playing && s.mixer.Rendered() >= end;
}

void AudioOutput::StartVoices(const std::vector<SoundMixer::VoiceSetup>& voices) {
  Open();
  std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->mixer.SetVoices(voices);
}

void AudioOutput::StopVoices() {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->mixer.SetVoices({});
}

std::int64_t AudioOutput::Feed(int voice, int keyCount, int keyA, int keyB) {
  Stream& s = *stream_;
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.state != AudioState::Playing) return -1;
  SoundEvent e;
  e.Sample = s.mixer.NextOpenSample();
  e.Voice = voice;
  e.KeyCount = keyCount;
  e.Keys[0] = keyA;
  e.Keys[1] = keyB;
  s.mixer.Add(e);
  return e.Sample;
}

void AudioOutput::SetWriteProbe(std::function<void(const Written&)> probe) {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->probe = std::move(probe);
}

void AudioOutput::SetVolume(float volume) {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->mixer.SetVolume(volume);
}

}  // namespace ord
