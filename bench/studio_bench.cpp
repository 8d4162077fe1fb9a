// The studio's costs: recording a run (time against the headless run, bytes per call),
// playing four panes, seeking and stepping back in a long recording, and what the sound
// adds to playing (CPU time with sound off and on, the delay from a call to its tone).
// Run: build/bench/ordnarium-studio-bench [--quick | --recording [ENTRY COLUMNS] | --sound]
// (--recording: only the table of recording costs, or its one row; --sound: only the
// sound's cost and latency)
// A recording codes its events on a second core: pin the bench to two, e.g. taskset -c 5,6.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "batch/batch.h"
#include "batch/call_keys.h"
#include "batch/font_caches.h"
#include "batch/pane_renderer.h"
#include "run/recording.h"
#include "run/sonification.h"
#ifdef ORD_BENCH_SOUND
#include <QApplication>
#include <QAudioDevice>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "gui/audio_output.h"
#include "studio/session.h"
#include "studio/studio_window.h"
#endif

extern char** environ;

namespace {

using namespace ord;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

BatchOptions Options(int entry, int columns, std::optional<int> rows = std::nullopt) {
  BatchOptions o;
  o.entries = {entry};
  o.columns = columns;
  o.rows = rows;
  o.quiet = true;
  return o;
}

RecordingRequest Request(const BatchStartSet& s, int entry) {
  return RecordingRequest{entry, s.Elements, s.Columns, s.Rows, s.RandomState};
}

std::optional<Recording> Record(int entry, int columns, std::optional<int> rows = std::nullopt) {
  std::ostringstream err;
  auto set = PrepareBatchStartSet(Options(entry, columns, rows), err);
  if (!set) return std::nullopt;
  RecordingResult r = RecordEntry(Request(*set, entry), *set->Host);
  if (!r.Recorded) std::printf("  entry %d: %s\n", entry, r.Refusal.c_str());
  return std::move(r.Recorded);
}

// Recording against the headless run: the headless run has no observer at all (the
// batch tool's plain run), the recording pass is timed alone (without its silent count).
void RecordingCost(int entry, int columns) {
  std::ostringstream out, err, trace;
  const BatchOptions o = Options(entry, columns);
  auto t = Clock::now();
  auto set = PrepareBatchStartSet(o, err);
  const double prepare = Seconds(t);
  t = Clock::now();
  RunParsedBatch(o, out, err, trace);
  const double headless = Seconds(t) - prepare;
  set = PrepareBatchStartSet(o, err);
  t = Clock::now();
  const std::uint64_t counted = CountEntryCalls(Request(*set, entry), *set->Host, kRecordingCallLimit);
  const double counting = Seconds(t);
  if (counted > kRecordingCallLimit) {
    std::printf("%5d %6d  more than %llu calls: refused (counting run %.2f s)\n", entry, columns,
                (unsigned long long)kRecordingCallLimit, counting);
    return;
  }
  set = PrepareBatchStartSet(o, err);
  t = Clock::now();
  RecordingResult r = RecordEntry(Request(*set, entry), *set->Host);
  const double recording = r.RecordingSeconds;
  if (!r.Recorded) {
    std::printf("%5d %6d  %s\n", entry, columns, r.Refusal.c_str());
    return;
  }
  const Recording& rec = *r.Recorded;
  std::printf("%5d %6d %12llu %10.4f %10.4f %7.2f %9.2f\n", entry, columns, (unsigned long long)rec.Calls(),
              headless, recording, recording / std::max(headless, 1e-9),
              double(rec.Bytes()) / double(std::max<std::uint64_t>(rec.Calls(), 1)));
}

// Four panes of 1024 x 512, each advancing `callsPerSecond`, drawn as fast as they go
// (one thread per pane for the steps and the drawing, as the studio does).
void Playing(double callsPerSecond, int frames) {
  const int entries[] = {36, 178, 49, 183};
  std::vector<Recording> recs;
  for (int e : entries) {
    auto r = Record(e, 1024, 400);
    if (!r) return;
    recs.push_back(std::move(*r));
  }
  constexpr int kWidth = 2048, kHeight = 1024;
  std::vector<std::uint32_t> image(std::size_t(kWidth) * kHeight);
  const std::vector<PaneRect> grid = PaneGrid(4, kWidth, kHeight);
  std::vector<RecordingCursor> cursors;
  std::vector<std::unique_ptr<PaneRenderer>> renderers;
  for (const Recording& r : recs) {
    cursors.emplace_back(r);
    renderers.push_back(std::make_unique<PaneRenderer>(r));
    renderers.back()->Update(cursors.back());
  }
  const std::uint64_t perFrame = std::uint64_t(callsPerSecond / 60);
  std::uint64_t shown = 0;
  // The panes' one font face is made here, before four threads would each make one
  // (and leave all but one behind for cairo's reset at the exit).
  PaneFontFace();
  const auto t = Clock::now();
  for (int f = 0; f < frames; ++f) {
    std::vector<std::thread> threads;
    std::vector<std::uint64_t> made(4, 0);
    for (std::size_t p = 0; p < 4; ++p) {
      threads.emplace_back([&, p] {
        RecordingCursor& c = cursors[p];
        std::vector<int> changed;
        for (std::uint64_t i = 0; i < perFrame; ++i) {
          if (c.AtEnd()) {
            c.SeekTo(0);
            renderers[p]->Update(c);
          }
          c.Step(&changed);
          ++made[p];
        }
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        renderers[p]->Update(c, &changed);
        const PaneRect& g = grid[p];
        renderers[p]->Draw(c, image.data(), kWidth, g.X, g.Y, g.Width, g.Height);
      });
    }
    for (auto& th : threads) th.join();
    for (std::uint64_t m : made) shown += m;
  }
  const double s = Seconds(t);
  std::printf("4 panes 1024x512, %.0f calls/s each: %.1f frames/s, %.0f calls shown/s (goal: 60 frames/s, "
              "%.0f calls/s)\n",
              callsPerSecond, frames / s, double(shown) / s, 4 * callsPerSecond);
}

void Seeking() {
  // Bubblesort with moves on 3200 columns: about 10^7 calls.
  auto r = Record(36, 3200, 1000);
  if (!r) return;
  std::printf("recording of %llu calls, %.2f bytes/call, key frame every %llu calls\n",
              (unsigned long long)r->Calls(), double(r->Bytes()) / double(r->Calls()),
              (unsigned long long)r->KeyInterval());
  std::mt19937_64 gen(5);
  RecordingCursor c(*r);
  double worstSeek = 0, sumSeek = 0, worstBack = 0, sumBack = 0;
  constexpr int kTries = 200;
  for (int i = 0; i < kTries; ++i) {
    const std::uint64_t k = 1 + gen() % (r->Calls() - 1);
    auto t = Clock::now();
    c.SeekTo(k);
    const double seek = Seconds(t);
    t = Clock::now();
    c.SeekTo(k - 1);
    const double back = Seconds(t);
    worstSeek = std::max(worstSeek, seek);
    sumSeek += seek;
    worstBack = std::max(worstBack, back);
    sumBack += back;
  }
  std::printf("seek to a random call: mean %.2f ms, worst %.2f ms (goal < 100 ms)\n", 1e3 * sumSeek / kTries,
              1e3 * worstSeek);
  std::printf("one call back: mean %.3f ms, worst %.3f ms (goal < 5 ms)\n", 1e3 * sumBack / kTries,
              1e3 * worstBack);
}


// --- the sound's cost and latency ---

// CPU seconds of the whole process, every thread.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// CPU seconds of a task as /proc/.../schedstat gives them (its first field: ns run).
double ScheduledSeconds(const std::string& path) {
  std::ifstream stat(path);
  unsigned long long ns = 0;
  stat >> ns;
  return 1e-9 * double(ns);
}

// CPU seconds of the threads of process `pid` ("self": this one), of those named
// `name` only where one is given (the audio layer's thread is "audio").
double ThreadCpuSeconds(const std::string& pid, const std::string& name = "") {
  double sum = 0;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", ignored)) {
    std::ifstream comm(task.path() / "comm");
    std::string n;
    std::getline(comm, n);
    if (name.empty() || n == name) sum += ScheduledSeconds((task.path() / "schedstat").string());
  }
  return sum;
}

// Without a sound device: the synthesiser alone, fed and rendered as the audio layer
// does it (calls placed at the next open slot under a lock, the samples rendered every
// 5 ms in a thread of their own as they fall due), only not written anywhere.
class RenderedAlone {
 public:
  explicit RenderedAlone(std::vector<SoundMixer::VoiceSetup> voices)
      : mixer_(std::move(voices)), thread_([this] { Run(); }) {
    pthread_setname_np(thread_.native_handle(), "audio");  // counted as the layer's thread is
  }
  ~RenderedAlone() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Feed(int voice, const CallKeys& keys) {
    std::lock_guard<std::mutex> lock(mutex_);
    SoundEvent e;
    e.Sample = mixer_.NextOpenSample();
    e.Voice = voice;
    e.KeyCount = keys.Count;
    e.Keys[0] = keys.Keys[0];
    e.Keys[1] = keys.Keys[1];
    mixer_.Add(e);
  }

 private:
  void Run() {
    const auto start = Clock::now();
    std::vector<float> samples;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; })) {
      const auto due = std::int64_t(Seconds(start) * kSoundRate);
      const std::int64_t frames = due - mixer_.Rendered();
      if (frames <= 0) continue;
      samples.resize(std::size_t(frames) * kSoundChannels);
      mixer_.Render(samples.data(), std::size_t(frames));
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  SoundMixer mixer_;
  bool stop_ = false;
  std::thread thread_;
};

// A PulseAudio server of the benchmark's own with a null sink (a device that takes
// samples at their rate and plays them nowhere), where the machine has no sound
// device but has pulseaudio. Only this process is sent to it (PULSE_SERVER); it ends
// with the benchmark, or by itself once no client is left.
class PrivateSoundServer {
 public:
  bool Start() {
    char pattern[] = "/tmp/ordnarium-bench-pulse-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    const std::string socket = dir_ + "/native";
    std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=5",
                                     "--use-pid-file=no", "--log-target=file:" + dir_ + "/log",
                                     "-L", "module-null-sink sink_name=ordnarium_bench",
                                     "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    env.push_back("XDG_RUNTIME_DIR=" + dir_);
    env.push_back("HOME=" + dir_);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (pid_ < 0) return false;
    for (int i = 0; i < 300 && !std::filesystem::exists(socket); ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!std::filesystem::exists(socket)) return false;
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    return true;
  }
  // The server's CPU seconds so far, all its threads (it mixes the stream in its own
  // process).
  double CpuSeconds() const { return ThreadCpuSeconds(std::to_string(pid_)); }
  bool Running() const { return pid_ > 0; }
  ~PrivateSoundServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

 private:
  pid_t pid_ = -1;
  std::string dir_;
};

// Whether a sound server answers this process already (a desktop's own).
bool SoundServerKnown() {
  if (std::getenv("PULSE_SERVER")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string own = runtime ? std::string(runtime) + "/pulse/native" : "";
  return (!own.empty() && std::filesystem::exists(own)) ||
         std::filesystem::exists("/run/user/" + std::to_string(getuid()) + "/pulse/native");
}

#ifdef ORD_BENCH_SOUND
struct PlayFigures {
  double Cpu = 0, Wall = 0, Server = 0, Audio = 0;  // seconds
  double Frames = 0, Calls = 0;
  void operator+=(const PlayFigures& o) {
    Cpu += o.Cpu, Wall += o.Wall, Server += o.Server, Audio += o.Audio, Frames += o.Frames, Calls += o.Calls;
  }
};

// `panes` of the studio's player at `callsPerSecond` each, paced at 60 frames a second
// as the window's timer paces it, each frame drawn into the panes' image; with sound,
// the player's listener feeds the calls it shows to `feed` as the window's does.
PlayFigures PlayPaced(const std::vector<Recording>& recs, int panes, double callsPerSecond, double seconds,
                      const std::function<void(int, const CallKeys&)>& feed, const PrivateSoundServer* server) {
  Player player;
  player.Load(std::vector<Recording>(recs.begin(), recs.begin() + panes));
  player.SetPace(Pace::Steps);
  if (feed) player.SetListener(feed);
  const int width = panes == 1 ? 1024 : 2048, height = panes <= 2 ? 512 : 1024;
  std::vector<std::uint32_t> image(std::size_t(width) * std::size_t(height));
  player.SetPlaying(true);
  player.Render(image.data(), width, width, height);
  constexpr auto kFrame = std::chrono::microseconds(16667);
  PlayFigures f;
  std::vector<std::uint64_t> at(std::size_t(panes), 0);
  const double cpu = CpuSeconds(), serverCpu = server ? server->CpuSeconds() : 0;
  const double audioCpu = ThreadCpuSeconds("self", "audio");
  const auto start = Clock::now();
  auto next = start, last = start;
  while (Seconds(start) < seconds) {
    next += kFrame;
    std::this_thread::sleep_until(next);
    const auto now = Clock::now();
    player.Advance(std::min(0.1, std::chrono::duration<double>(now - last).count()), callsPerSecond);
    last = now;
    for (int i = 0; i < panes; ++i) {
      const std::uint64_t c = player.Cursor(i).Call();
      f.Calls += double(c >= at[std::size_t(i)] ? c - at[std::size_t(i)] : c);
      at[std::size_t(i)] = c;
    }
    // At the end the race starts again, as a user plays it once more.
    if (!player.Playing()) {
      player.SeekTo(0);
      player.SetPlaying(true);
      std::fill(at.begin(), at.end(), 0);
    }
    player.Render(image.data(), width, width, height);
    ++f.Frames;
  }
  f.Wall = Seconds(start);
  f.Cpu = CpuSeconds() - cpu;
  f.Server = server ? server->CpuSeconds() - serverCpu : 0;
  f.Audio = ThreadCpuSeconds("self", "audio") - audioCpu;
  return f;
}

// Opens the device and waits until its stream flows: beyond the first fill of its
// buffer, a second write. Returns that wait in ms (a stream may sit still a while after
// it was opened).
double OpenFlowing() {
  AudioOutput& out = AudioOutput::Instance();
  std::atomic<int> writes{0};
  out.SetWriteProbe([&writes](const AudioOutput::Written& w) {
    if (w.To > w.From) ++writes;
  });
  const auto opened = Clock::now();
  out.Open();
  while (writes < 2 && Seconds(opened) < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  out.SetWriteProbe(nullptr);
  return 1e3 * Seconds(opened);
}

std::vector<SoundMixer::VoiceSetup> Voices(const std::vector<Recording>& recs, int panes) {
  const std::vector<float> pans = PanePans(panes);
  std::vector<SoundMixer::VoiceSetup> v;
  for (int i = 0; i < panes; ++i) v.push_back({pans[std::size_t(i)], std::max(recs[std::size_t(i)].Rows, 1)});
  return v;
}

// From a call handed to the audio layer to the write of its first sample to the device,
// and what the device's buffer held before it there.
void Latency(double seconds) {
  AudioOutput& out = AudioOutput::Instance();
  struct Fed {
    Clock::time_point At;
    std::int64_t Sample;
  };
  struct Write {
    Clock::time_point At;
    AudioOutput::Written W;
  };
  std::mutex mutex;
  std::vector<Write> writes;
  // A stream just opened: how long until it flows, three times over (the studio opens
  // it as "Ton" first goes on). The calls are fed once it flows.
  std::vector<double> starts;
  for (int i = 0; i < 3; ++i) {
    out.Close();
    starts.push_back(OpenFlowing());
  }
  std::printf("stream start, from opening until it flows (ms):");
  for (double t : starts) std::printf(" %.1f", t);
  std::printf("\n");
  out.SetWriteProbe([&](const AudioOutput::Written& w) {
    std::lock_guard<std::mutex> lock(mutex);
    if (w.To > w.From) writes.push_back({Clock::now(), w});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard<std::mutex> lock(mutex);
    writes.clear();
  }
  out.StartVoices({{0, 100}});
  std::vector<Fed> fed;
  std::mt19937_64 gen(7);
  const auto start = Clock::now();
  while (Seconds(start) < seconds) {
    // Calls at odd moments against the layer's 5 ms top-ups and 1/240 s slots.
    std::this_thread::sleep_for(std::chrono::microseconds(20000 + gen() % 17000));
    const auto at = Clock::now();
    const std::int64_t sample = out.Feed(0, 1, int(gen() % 100), 0);
    if (sample >= 0) fed.push_back({at, sample});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // What the sound server says of its sink's own delay while the stream plays.
  std::string sinkLatency;
  if (FILE* p = popen("pactl list sinks 2>/dev/null", "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, p))
      if (std::strstr(line, "Latency:") && sinkLatency.empty()) sinkLatency = line;
    pclose(p);
  }
  out.SetWriteProbe(nullptr);
  out.StopVoices();
  std::vector<double> layer, queued;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Fed& f : fed) {
      const auto w = std::find_if(writes.begin(), writes.end(),
                                  [&](const Write& x) { return x.W.From <= f.Sample && f.Sample < x.W.To; });
      if (w == writes.end()) continue;
      layer.push_back(1e3 * std::chrono::duration<double>(w->At - f.At).count());
      queued.push_back(1e3 * double(w->W.QueuedBefore + (f.Sample - w->W.From)) / kSoundRate);
    }
  }
  if (layer.empty()) {
    std::printf("latency: no call reached the device\n");
    return;
  }
  const auto stats = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return std::array<double, 3>{sum / double(v.size()), v[v.size() * 95 / 100], v.back()};
  };
  std::vector<double> total(layer.size());
  for (std::size_t i = 0; i < layer.size(); ++i) total[i] = layer[i] + queued[i];
  const auto l = stats(layer), q = stats(queued), t = stats(total);
  std::printf("latency of %zu calls (mean / 95 %% / worst, ms):\n", layer.size());
  std::printf("  call handed to the layer until its first sample is written: %6.1f %6.1f %6.1f\n", l[0], l[1], l[2]);
  std::printf("  samples ahead of it in the device's buffer then:          %6.1f %6.1f %6.1f\n", q[0], q[1], q[2]);
  std::printf("  together, call to tone leaving the stream's buffer:       %6.1f %6.1f %6.1f (goal < 50 ms)\n", t[0],
              t[1], t[2]);
  std::printf("  design: %d ms (buffer, top-up and slot); the device's own output delay comes on top\n",
              AudioOutput::LatencyMilliseconds());
  const std::size_t from = sinkLatency.find_first_not_of(" \t");
  if (from != std::string::npos)
    std::printf("  the sink's own, as pactl reports it: %s", sinkLatency.substr(from).c_str());
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// The studio's own window as a user drives it: the entries ticked in its list, 1024
// columns of 400 rows recorded there, "Schritte pro Sekunde" at 10^6, "Ton" as given,
// played (again from the start whenever it ends) for `seconds`: its timer, the player,
// the painting, the audio layer.
PlayFigures PlayWindow(int panes, bool sound, double seconds) {
  const auto pump = [](int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  StudioWindow w;
  w.resize(2560, 1200);  // panes of about 1024 x 512 in the 2 x 2 layout
  w.show();
  auto* entries = w.findChild<QTreeWidget*>("entries");
  const int wanted[] = {37, 39, 212, 36};
  for (int k = 0; k < panes; ++k)
    for (QTreeWidgetItemIterator it(entries); *it; ++it)
      if ((*it)->text(0).startsWith(QString::number(wanted[k]) + "  ")) (*it)->setCheckState(0, Qt::Checked);
  w.findChild<QSpinBox*>("columns")->setValue(1024);
  w.findChild<QSpinBox*>("rows")->setValue(400);
  w.findChild<QPushButton*>("record")->click();
  const auto asked = Clock::now();
  while (w.GetPlayer().Panes() != panes && Seconds(asked) < 60) pump(20);
  if (w.GetPlayer().Panes() != panes) {
    std::printf("  the window did not record: %s\n", w.Message().toStdString().c_str());
    return {};
  }
  w.findChild<QSlider*>("speed")->setValue(600);
  auto* ton = w.findChild<QCheckBox*>("sound");
  ton->setChecked(sound);
  auto* play = w.findChild<QPushButton*>("play");
  PaintCounter paints;
  w.findChild<QWidget*>("panes")->installEventFilter(&paints);
  PlayFigures f;
  const double cpu = CpuSeconds(), audio = ThreadCpuSeconds("self", "audio");
  std::uint64_t last = 0;
  const auto start = Clock::now();
  while (Seconds(start) < seconds) {
    if (!w.GetPlayer().Playing()) play->click();
    pump(20);
    const std::uint64_t p = w.GetPlayer().Position();
    f.Calls += double(p >= last ? p - last : p) * panes;
    last = p;
  }
  f.Wall = Seconds(start);
  f.Cpu = CpuSeconds() - cpu;
  f.Audio = ThreadCpuSeconds("self", "audio") - audio;
  f.Frames = paints.Paints;
  ton->setChecked(false);
  return f;
}

// Sound off against sound on, 1, 2 and 4 panes at 10^6 calls per second each, in
// turns of `seconds` (off, on, off, on ...) so that a change of the machine's load
// falls on both.
void SoundCost(double seconds, int rounds, PrivateSoundServer& server) {
  const int entries[] = {37, 39, 212, 36};  // n^2 sorts: each pane busy the whole time
  std::vector<Recording> recs;
  for (int e : entries) {
    auto r = Record(e, 1024, 400);
    if (!r) return;
    recs.push_back(std::move(*r));
  }
  PaneFontFace();
  const std::vector<int> paneCounts = {1, 2, 4};
  const std::size_t n = paneCounts.size();
  std::string path;
  AudioOutput& out = AudioOutput::Instance();
  if (!SoundServerKnown() && server.Start()) {
    path = "the audio layer into a PulseAudio null sink (a server of the benchmark's own)";
  } else if (out.Open()) {
    path = "the audio layer into \"" + QMediaDevices::defaultAudioOutput().description().toStdString() +
           "\" at volume 0 (measured, not heard)";
    out.SetVolume(0);
  }
  const bool device = out.Open();
  out.Close();
  if (!device) path = "no sound device: the synthesiser's rendering alone (fed and rendered as the layer does, written nowhere)";
  // In turns, so that a change of the machine's load falls on all alike: sound off with
  // the device closed (as the studio has it while "Ton" is off); the player's sounding
  // path with a listener that drops the keys (with a listener it reaches a far call by
  // a seek and steps the last calls), which tells the player's change of path from the
  // audio layer's own share; sound on; the stream open but silent.
  std::vector<PlayFigures> off(n), dropped(n), on(n), idle(n), windowOff(n), windowOn(n);
  const int windowRounds = std::max(1, rounds / 3);
  const double windowSeconds = 3 * seconds;
  for (std::size_t i = 0; i < n; ++i) {
    const int panes = paneCounts[i];
    for (int round = 0; round < rounds; ++round) {
      off[i] += PlayPaced(recs, panes, 1e6, seconds, nullptr, nullptr);
      dropped[i] += PlayPaced(recs, panes, 1e6, seconds, [](int, const CallKeys&) {}, nullptr);
      if (device) {
        OpenFlowing();
        out.StartVoices(Voices(recs, panes));
        on[i] += PlayPaced(recs, panes, 1e6, seconds,
                           [&out](int pane, const CallKeys& k) { out.Feed(pane, k.Count, k.Keys[0], k.Keys[1]); },
                           server.Running() ? &server : nullptr);
        out.StopVoices();
        idle[i] += PlayPaced(recs, panes, 1e6, seconds, nullptr, nullptr);
        out.Close();
      } else {
        RenderedAlone alone(Voices(recs, panes));
        on[i] += PlayPaced(recs, panes, 1e6, seconds,
                           [&alone](int pane, const CallKeys& k) { alone.Feed(pane, k); }, nullptr);
      }
    }
    // The window sounds only through a device; without one "Ton" stays silent.
    if (device)
      for (int round = 0; round < windowRounds; ++round) {
        windowOff[i] += PlayWindow(panes, false, windowSeconds);
        OpenFlowing();  // "Ton" then finds the stream flowing
        windowOn[i] += PlayWindow(panes, true, windowSeconds);
        out.Close();
      }
  }
  std::printf("sound at 10^6 calls/s per pane through %s; %d x %.1f s each\n", path.c_str(), rounds, seconds);
  std::printf("panes  CPU off  CPU on  ratio  (CPU seconds per second, all threads of the process)\n");
  for (std::size_t i = 0; i < n; ++i) {
    const auto rate = [](const PlayFigures& f) { return f.Cpu / std::max(f.Wall, 1e-9); };
    const double a = rate(off[i]), b = rate(on[i]), d = rate(dropped[i]);
    std::printf("%5d  %7.3f  %6.3f  %5.3f  (%+.1f %%: the player's sounding path %+.4f, the audio layer %+.4f, its "
                "thread %.4f",
                paneCounts[i], a, b, b / a, 100 * (b / a - 1), d - a, b - d, on[i].Audio / on[i].Wall);
    if (device) std::printf("; the stream open in silence %+.4f", rate(idle[i]) - a);
    std::printf("; %.0f / %.0f frames/s; %.2g calls shown/s per pane", off[i].Frames / off[i].Wall,
                on[i].Frames / on[i].Wall, on[i].Calls / on[i].Wall / paneCounts[i]);
    if (server.Running()) std::printf("; sound server +%.3f", on[i].Server / on[i].Wall);
    std::printf(")\n");
  }
  if (device) {
    std::printf("the studio's window (%s), %d x %.1f s each:\n", QGuiApplication::platformName().toStdString().c_str(),
                windowRounds, windowSeconds);
    std::printf("panes  CPU off  CPU on  ratio\n");
    for (std::size_t i = 0; i < n; ++i) {
      const double a = windowOff[i].Cpu / std::max(windowOff[i].Wall, 1e-9);
      const double b = windowOn[i].Cpu / std::max(windowOn[i].Wall, 1e-9);
      std::printf("%5d  %7.3f  %6.3f  %5.3f  (%+.1f %%; audio thread %.4f; %.0f / %.0f frames/s; %.2g calls shown/s "
                  "per pane)\n",
                  paneCounts[i], a, b, b / a, 100 * (b / a - 1), windowOn[i].Audio / windowOn[i].Wall,
                  windowOff[i].Frames / windowOff[i].Wall, windowOn[i].Frames / windowOn[i].Wall,
                  windowOn[i].Calls / windowOn[i].Wall / paneCounts[i]);
    }
  }
  std::printf("goal: sound costs at most 10 %% more CPU\n");
  if (device) {
    Latency(seconds * rounds);
  } else {
    std::printf("latency: no device; the layer's design figure is %d ms (buffer, top-up and slot)\n",
                AudioOutput::LatencyMilliseconds());
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const bool recordingOnly = argc > 1 && std::strcmp(argv[1], "--recording") == 0;
  const bool soundOnly = argc > 1 && std::strcmp(argv[1], "--sound") == 0;
#ifdef ORD_BENCH_SOUND
  // Started only where the machine has no sound server; it outlives the application
  // object, which closes the audio layer's stream.
  PrivateSoundServer server;
  // The audio layer's thread and device need the application object, the studio's
  // window a screen: without a display an offscreen one.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (soundOnly) {
    SoundCost(1.5, 6, server);
    return 0;
  }
#else
  if (soundOnly) {
    std::printf("built without Qt: no sound measurements\n");
    return 0;
  }
#endif
  std::printf("entry columns        calls headless s recording s  ratio bytes/call\n");
  if (recordingOnly && argc > 3) {
    RecordingCost(std::atoi(argv[2]), std::atoi(argv[3]));
    return 0;
  }
  for (int columns : {4096, 65535}) {
    if (quick && columns > 4096) break;
    for (int entry : {36, 178, 49, 183}) RecordingCost(entry, columns);
  }
  if (recordingOnly) return 0;
  Seeking();
  Playing(1e6, quick ? 60 : 300);
#ifdef ORD_BENCH_SOUND
  SoundCost(quick ? 1 : 1.5, quick ? 2 : 6, server);
#endif
  return 0;
}
