// The sound device on Qt Multimedia: a QAudioSink in a thread of its own pulls from
// a QIODevice of ours, which renders the mixer's next samples on each read. Callers on
// any thread add tones and calls to the mixer under one lock.

#include "gui/audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace ord {

namespace {

// The device's buffer: the delay between a call and its tone, and the margin against
// the audio thread being late.
constexpr int kLatencyMilliseconds = 40;
// The longest piece rendered at one read (the device asks for its free buffer).
constexpr int kLargestRead = kSoundRate / 10;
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
  std::condition_variable rendered;  // a read has rendered samples
  SoundMixer mixer{{}};
  AudioState state = AudioState::Closed;
  bool int16 = false;  // the device takes 16-bit integers rather than floats

  QThread thread;
  QObject* context = nullptr;  // lives in the thread: what runs there runs through it
  QAudioSink* sink = nullptr;  // in the thread
  std::unique_ptr<QIODevice> source;

  // Runs f in the audio thread and waits for it.
  template <typename F>
  void InThread(F f) {
    if (QThread::currentThread() == &thread) {
      f();
    } else {
      QMetaObject::invokeMethod(context, f, Qt::BlockingQueuedConnection);
    }
  }

  // The samples the device reads: the mixer's next ones.
  std::size_t Render(char* data, std::size_t frames) {
    std::vector<float> samples(frames * kSoundChannels);
    {
      std::lock_guard<std::mutex> lock(mutex);
      mixer.Render(samples.data(), frames);
    }
    rendered.notify_all();
    if (!int16) {
      std::memcpy(data, samples.data(), samples.size() * sizeof(float));
      return samples.size() * sizeof(float);
    }
    const std::vector<std::int16_t> whole = ToInt16(samples);
    std::memcpy(data, whole.data(), whole.size() * sizeof(std::int16_t));
    return whole.size() * sizeof(std::int16_t);
  }

  std::size_t BytesPerFrame() const {
    return std::size_t(kSoundChannels) * (int16 ? sizeof(std::int16_t) : sizeof(float));
  }

  void OpenDevice();
  void CloseDevice();
};

namespace {

// A source that never ends: each read is the mixer's next samples, silence included.
class MixerSource : public QIODevice {
 public:
  explicit MixerSource(AudioOutput::Stream& stream) : stream_(stream) {}
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return qint64(kLargestRead * stream_.BytesPerFrame()) + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const std::size_t frames = std::min<std::size_t>(std::size_t(maxSize) / stream_.BytesPerFrame(), kLargestRead);
    if (frames == 0) return 0;
    return qint64(stream_.Render(data, frames));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  AudioOutput::Stream& stream_;
};

}  // namespace

void AudioOutput::Stream::OpenDevice() {
  // Stays: the sound system may complain again whenever its server goes.
  gFormerHandler = qInstallMessageHandler(&DropSoundSystemComplaints);
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  AudioState result = AudioState::Failed;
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
      source = std::make_unique<MixerSource>(*this);
      source->open(QIODevice::ReadOnly);
      sink = new QAudioSink(device, format, context);
      sink->setBufferSize(qsizetype(kSoundRate / 1000 * kLatencyMilliseconds) * qsizetype(BytesPerFrame()));
      sink->start(source.get());
      if (sink->error() == QAudio::NoError) {
        result = AudioState::Playing;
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
  if (sink) {
    sink->stop();
    delete sink;
    sink = nullptr;
  }
  source.reset();
}

AudioOutput& AudioOutput::Instance() {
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

AudioState AudioOutput::State() const {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  return stream_->state;
}

int AudioOutput::LatencyMilliseconds() { return kLatencyMilliseconds; }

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

void AudioOutput::Feed(int voice, int keyCount, int keyA, int keyB) {
  Stream& s = *stream_;
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.state != AudioState::Playing) return;
  SoundEvent e;
  e.Sample = s.mixer.NextOpenSample();
  e.Voice = voice;
  e.KeyCount = keyCount;
  e.Keys[0] = keyA;
  e.Keys[1] = keyB;
  s.mixer.Add(e);
}

void AudioOutput::SetVolume(float volume) {
  std::lock_guard<std::mutex> lock(stream_->mutex);
  stream_->mixer.SetVolume(volume);
}

}  // namespace ord
