// What the window costs and how fast it listens. Runs one catalogue entry on the same
// start set through the program's own window (its image and column pictures, as a run
// in the desktop program draws), through the headless host with pixels and without
// them, for several sizes, and prints the three times and the window's cost per drawn
// change; then (on an X display, with xdotool) measures how long a key sent to the X
// server takes to set AbortRequested, at brake 0 and during a long brake.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/ordnarium-gui-bench
//
// Options: --entry N (178), --columns C --rows R (one size instead of the standard
// cases), --repeats R (15), --latency-samples K (10), --no-latency.

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/controls.h"
#include "engine/headless_host.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/surface.h"
#include "engine/run_state.h"
#include "gui/desktop_program.h"
#include "gui/processing_window.h"
#include "gui/qt_host.h"
#include "panel/catalogue_rules.h"
#include "panel/panel_state.h"
#include "run/dispatch.h"
#include "run/run_driver.h"
#include "startset/start_set.h"

extern char** environ;

namespace {

using namespace ord;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kBubbleSort = 37;  // runs for seconds on a full screen: time for keys
// Parallel entries that run for seconds on a full screen: workers drawing through the
// main thread while keys must still get through.
constexpr int kParallelCirclesort = 44;
constexpr int kParallelPartitsort = 171;  // with a start thread
constexpr int kParallelBrake = 50;
constexpr int kLongBrake = 9999;
// The key is sent this long after the run started, so the window has the focus.
constexpr std::chrono::milliseconds kKeyDelay{100};
constexpr std::chrono::microseconds kWatchInterval{20};

// The standard sizes: around and at the powers of two, and the full screen.
struct Size {
  int Columns, Rows;
};
constexpr Size kStandardSizes[] = {{1000, 1024}, {1024, 1024}, {2000, 1024}, {2048, 1024},
                                   {1900, 1080}, {1920, 1080}};

struct Options {
  int entry = 178;
  int columns = 0;  // 0: the standard sizes
  int rows = 0;
  int repeats = 15;
  int latencySamples = 10;
  bool latency = true;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
    if (arg == "--entry") o.entry = next();
    else if (arg == "--columns") o.columns = next();
    else if (arg == "--rows") o.rows = next();
    else if (arg == "--repeats") o.repeats = std::max(1, next());
    else if (arg == "--latency-samples") o.latencySamples = std::max(1, next());
    else if (arg == "--no-latency") o.latency = false;
  }
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// No box and an immediate return, so the runs follow each other without a user.
void QuietReport(bool colouring) {
  for (CheckBoxControl* c : {&Ctl.CheckBox11, &Ctl.CheckBox14, &Ctl.CheckBox2, &Ctl.CheckBox5,
                             &Ctl.CheckBox18, &Ctl.CheckBox1})
    c->SetChecked(false);
  Ctl.CheckBox7.SetChecked(true);
  Ctl.CheckBox8.SetChecked(true);
  Ctl.CheckBox15.SetChecked(colouring);
  Ctl.CheckBox10.SetChecked(false);  // no parameter or thread-limit prompts
  Ctl.SpinEdit1.SetValue(0);
}

struct Mode {
  const char* Name;
  std::function<void()> Attach;  // installs the host and hands it the drawing surface
  std::vector<double> Ms;
};

// Runs the chosen entry's algorithm on the start set (drawn and braked as in a run,
// from the first primitive to its return), once per mode in turn, so that a machine
// whose speed drifts slows every mode alike. Each run starts as a run of the program
// does: the surface attached and every column drawn once (not timed).
void TimeAlgorithm(const std::vector<TSortElement>& set, int repeats, std::vector<Mode>& modes) {
  using ms = std::chrono::duration<double, std::milli>;
  const EntryFunction algorithm = RunnerFor(AlgorithmIndex);
  for (int r = 0; r < repeats; ++r) {
    for (Mode& m : modes) {
      m.Attach();
      std::copy(set.begin(), set.end(), Elements.begin());
      for (Word x = 0; x < ColumnCount(); ++x) DrawColumn(x, false);
      ResetCounters();
      Running = true;
      const Clock::time_point start = Clock::now();
      algorithm();
      m.Ms.push_back(ms(Clock::now() - start).count());
      Running = false;
    }
  }
}

// A set of the given size, built and laid out as the panel would.
void UseSize(const Size& size) {
  Ctl.SpinEdit2.SetMax(kMaxElements);
  Ctl.SpinEdit3.SetMax(kMaxElements);
  Ctl.SpinEdit7.SetMax(kMaxElements);
  Ctl.SpinEdit2.SetValue(size.Columns);
  Ctl.SpinEdit3.SetValue(size.Rows);
  Ctl.SpinEdit7.SetValue(size.Rows);
  BuildStartSet();
  QCoreApplication::processEvents();
}

void TimeSize(DesktopProgram& program, HeadlessHost& headless, const Options& o, const Size& size) {
  QtHost& window = program.Host();
  UseSize(size);
  const std::vector<TSortElement> set(Elements.begin(), Elements.begin() + ColumnCount());
  for (const bool colouring : {false, true}) {
    QuietReport(colouring);
    std::vector<Mode> modes = {
        {"window",
         [&] {
           SetHost(&window);
           program.ProcessingWindow().AttachSurface();
         },
         {}},
        {"headless",
         [&] {
           SetHost(&headless);
           headless.KeepPixels(true);
         },
         {}},
        {"headless, no pixels",
         [&] {
           SetHost(&headless);
           headless.KeepPixels(false);
         },
         {}}};
    window.ResetPumpCounters();
    TimeAlgorithm(set, o.repeats, modes);
    const double drawnChanges = double(2 * SwapCount.load() + MoveCount.load());
    const double animated = Median(modes[0].Ms);
    std::printf("  %4d x %4d, colouring %s: window %7.2f, headless %7.2f, ratio %.2f, no pixels "
                "%6.2f; window %.3f us per drawn change\n",
                size.Columns, size.Rows, colouring ? "on " : "off", animated, Median(modes[1].Ms),
                animated / Median(modes[1].Ms), Median(modes[2].Ms),
                drawnChanges > 0 ? animated * 1000.0 / drawnChanges : 0.0);
  }
  SetHost(&window);
  program.ProcessingWindow().AttachSurface();
}

// --- the pump ---

// What ProcessMessages costs a drawing primitive during a run with nothing pending,
// against what reading the clock or processing the events on every call would cost.
void PrintPumpCosts(QtHost& host) {
  using ns = std::chrono::duration<double, std::nano>;
  constexpr int kCalls = 5'000'000;
  constexpr int kEventCalls = 50'000;
  Running = true;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kCalls; ++i) host.ProcessMessages();
  const double pump = ns(Clock::now() - start).count() / kCalls;
  start = Clock::now();
  volatile std::int64_t sink = 0;
  for (int i = 0; i < kCalls; ++i) sink = sink + (Clock::now().time_since_epoch().count() & 1);
  const double clock = ns(Clock::now() - start).count() / kCalls;
  start = Clock::now();
  for (int i = 0; i < kEventCalls; ++i) QCoreApplication::processEvents();
  const double events = ns(Clock::now() - start).count() / kEventCalls;
  Running = false;
  std::printf("ProcessMessages during a run: %.1f ns a call (clock read every %u calls, events "
              "processed every %lld ms); a clock read costs %.1f ns, processEvents %.0f ns\n",
              pump, QtHost::kCallsPerClockRead, (long long)QtHost::kPumpInterval.count(), clock,
              events);
}

// --- key latency ---

// Sends one key with xdotool; the times just before and after the call.
bool SendKey(const char* key, Clock::time_point& before, Clock::time_point& after) {
  char program[] = "xdotool";
  char command[] = "key";
  char noDelay[] = "--delay";
  char zero[] = "0";
  std::vector<char> name(key, key + std::strlen(key) + 1);
  char* args[] = {program, command, noDelay, zero, name.data(), nullptr};
  pid_t pid = 0;
  before = Clock::now();
  if (posix_spawnp(&pid, program, nullptr, nullptr, args, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  after = Clock::now();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The keys the program has been given, counted as they arrive: a key sent after a run
// has ended by itself must be taken before the next run starts, or it aborts that one.
class KeyCounter : public QObject {
 public:
  int Seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Once per key: as the window gets it (a key goes on to the parents of a widget).
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      ++seen_;
    return false;
  }

 private:
  int seen_ = 0;
};
KeyCounter* gKeys = nullptr;
int gKeysSent = 0;

// Lets the event loop take the keys sent so far (or gives up after a second).
void TakeKeysSent() {
  const auto until = Clock::now() + std::chrono::seconds(1);
  while (gKeys != nullptr && gKeys->Seen() < gKeysSent && Clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Latency {
  std::vector<double> fromSent, fromSpawn;  // ms: key sent (xdotool done) / xdotool started
  std::vector<double> toEnd;                // ms from the key sent to the run's end
};

// Runs the entry at the given brake and aborts it with a key, K times.
Latency MeasureKeyLatency(PanelState& panel, int entry, int brake, int samples) {
  Latency l;
  panel.ComboBox1Change(entry);
  for (int s = 0; s < samples; ++s) {
    TakeKeysSent();
    BuildStartSet();
    QuietReport(false);
    Ctl.SpinEdit1.SetValue(brake);
    SetStartSetRebuildHook(nullptr);
    std::atomic<bool> sent{false};
    Clock::time_point before, after, aborted, ended;
    std::thread sender([&] {
      while (!IsRunning()) std::this_thread::sleep_for(kWatchInterval);
      std::this_thread::sleep_for(kKeyDelay);
      if (!SendKey("x", before, after)) std::fprintf(stderr, "xdotool failed\n");
      ++gKeysSent;
      sent = true;
    });
    std::thread watcher([&] {
      while (!IsRunning()) std::this_thread::sleep_for(kWatchInterval);
      while (!Aborted() && IsRunning()) std::this_thread::sleep_for(kWatchInterval);
      aborted = Clock::now();
      while (IsRunning()) std::this_thread::sleep_for(kWatchInterval);
      ended = Clock::now();
    });
    panel.Button2Click();
    sender.join();
    watcher.join();
    if (!sent || !LastRunOutcome.Aborted) {
      std::fprintf(stderr, "sample %d: the run was not aborted by the key\n", s);
      continue;
    }
    using ms = std::chrono::duration<double, std::milli>;
    l.fromSent.push_back(ms(aborted - after).count());
    l.fromSpawn.push_back(ms(aborted - before).count());
    l.toEnd.push_back(ms(ended - after).count());
  }
  return l;
}

void PrintLatency(const char* what, const Latency& l) {
  if (l.fromSent.empty()) {
    std::printf("%-34s no sample\n", what);
    return;
  }
  std::printf("%-34s median %6.2f ms, max %6.2f ms after xdotool returned "
              "(median %6.2f ms after it was started), run ended after median %6.2f ms, "
              "max %6.2f ms, %zu samples\n",
              what, Median(l.fromSent), *std::max_element(l.fromSent.begin(), l.fromSent.end()),
              Median(l.fromSpawn), Median(l.toEnd),
              *std::max_element(l.toEnd.begin(), l.toEnd.end()), l.fromSent.size());
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = ParseOptions(argc, argv);
  QApplication app(argc, argv);
  KeyCounter keys;
  app.installEventFilter(&keys);
  gKeys = &keys;
  QApplication::setQuitOnLastWindowClosed(false);
  DesktopProgram program;
  QtHost& window = program.Host();
  if (window.ScreenWidth() != kScreenWidth || window.ScreenHeight() != kScreenHeight)
    std::fprintf(stderr, "note: the screen is %d x %d, not the %d x %d of the goal\n",
                 window.ScreenWidth(), window.ScreenHeight(), kScreenWidth, kScreenHeight);
  program.Start(std::filesystem::path{});  // no settings file: the set fills the screen
  program.Panel().ComboBox1Change(o.entry);

  HeadlessHost headless;
  headless.SetScreenSize(window.ScreenWidth(), window.ScreenHeight());
  std::printf("entry %d, brake 0: median ms of %d runs of the algorithm\n", o.entry, o.repeats);
  if (o.columns > 0) {
    TimeSize(program, headless, o, {o.columns, o.rows > 0 ? o.rows : o.columns});
  } else {
    for (const Size& size : kStandardSizes) TimeSize(program, headless, o, size);
  }
  UseSize({window.ScreenWidth(), window.ScreenHeight()});
  program.ProcessingWindow().RedrawFromArray();
  PrintPumpCosts(window);

  if (!o.latency) return 0;
  if (QGuiApplication::platformName() != "xcb") {
    std::printf("key latency: needs an X display (xvfb-run) and xdotool\n");
    return 0;
  }
  std::printf("key (xdotool) to AbortRequested, entry %d:\n", kBubbleSort);
  PrintLatency("  brake 0", MeasureKeyLatency(program.Panel(), kBubbleSort, 0, o.latencySamples));
  PrintLatency("  brake 9999 (0.15 s per step)",
               MeasureKeyLatency(program.Panel(), kBubbleSort, kLongBrake, o.latencySamples));
  for (int entry : {kParallelCirclesort, kParallelPartitsort}) {
    std::printf("key (xdotool) to AbortRequested, parallel entry %d:\n", entry);
    PrintLatency("  brake 0", MeasureKeyLatency(program.Panel(), entry, 0, o.latencySamples));
    PrintLatency("  brake 50",
                 MeasureKeyLatency(program.Panel(), entry, kParallelBrake, o.latencySamples));
  }
  return 0;
}
