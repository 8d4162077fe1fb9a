/*
 * Answers the engine's platform calls from scripted values and records what was shown, so a run
 * needs no window. While pixels are kept, ResizeSurface fills a vector with the background colour
 * and attaches it to the shared DrawSurface, where the drawing primitives then write. Scripted
 * answers are used up in the order they were queued. Timers follow no clock: they stay in a map
 * until they are stopped or ElapseTimer expires them. ProcessMessages is also the point where
 * calls queued by worker threads get run.
 */
#include "engine/headless_host.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <thread>

#include "engine/main_thread_queue.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/surface.h"

namespace ord {

namespace {
// The processing window is never narrower than this, so its title stays usable.
constexpr int kMinWindowWidth = 85;
// Set during static initialisation, which runs on the thread that starts the program.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

NumberFormat EnvironmentNumberFormat() {
  NumberFormat f;
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because the next setlocale call may overwrite the string that previous points to.
  std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "")) {
    const std::lconv* lc = std::localeconv();
    if (lc->decimal_point && lc->decimal_point[0]) f.DecimalSeparator = lc->decimal_point[0];
    f.ThousandsSeparator = lc->thousands_sep ? lc->thousands_sep : "";
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // A locale with a decimal comma and no grouping gets ".", otherwise ",".
  if (f.ThousandsSeparator.empty()) f.ThousandsSeparator = f.DecimalSeparator == ',' ? "." : ",";
  return f;
}

HeadlessHost::HeadlessHost() : format_(EnvironmentNumberFormat()) {}

HeadlessHost::~HeadlessHost() {
  // Another buffer may have been attached since, so only our own, which dies with this object, is
  // detached.
  if (DrawSurface.Bits == pixels_.data() && !pixels_.empty()) DrawSurface.Detach();
}

void HeadlessHost::ClearRecords() {
  Prompts.clear();
  NoticesShown.clear();
  Messages.clear();
  Reports.clear();
  Beeps.clear();
  BrakeCalls = 0;
  BrakeUnits = 0;
  PumpCalls = 0;
  Layouts = 0;
  TimerStarts.clear();
  HelpPopups.clear();
}

void HeadlessHost::StartTimer(int id, int milliseconds) {
  runningTimers_[id] = milliseconds;
  ++TimerStarts[id];
}

int HeadlessHost::TimerInterval(int id) const {
  const auto it = runningTimers_.find(id);
  return it == runningTimers_.end() ? 0 : it->second;
}

bool HeadlessHost::ElapseTimer(int id) {
  if (!TimerRunning(id)) return false;
  // Removed before firing, so that a handler which starts the same id again keeps its new entry.
  runningTimers_.erase(id);
  FireTimer(id);
  return true;
}

void HeadlessHost::ProcessMessages() {
  // Workers leave here, so PumpCalls and OnProcessMessages are touched by the main thread alone.
  if (std::this_thread::get_id() != kMainThread) return;
  // Calls of worker threads first: a worker waits for them on every exchange.
  DrainMainThreadQueue();
  ++PumpCalls;
  if (OnProcessMessages) OnProcessMessages();
}

void HeadlessHost::Brake(int units) {
  // Workers brake too; the records stay exact.
  ++BrakeCalls;
  BrakeUnits += units;
}

std::uint32_t HeadlessHost::TickCount() {
  if (ticks_) return *ticks_;
  using namespace std::chrono;
  return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HeadlessHost::KeepPixels(bool keep) {
  keepPixels_ = keep;
  ResizeSurface();
}

void HeadlessHost::ResizeSurface() {
  if (!keepPixels_) {
    if (DrawSurface.Bits == pixels_.data()) DrawSurface.Detach();
    pixels_.clear();
    surfaceWidth_ = 0;
    return;
  }
  surfaceWidth_ = std::max<int>(ColumnCount(), kMinWindowWidth);
  const int height = RowCount();
  const int stride = SurfaceStride(surfaceWidth_);
  pixels_.assign(std::size_t(stride) * height, BgrToRgb(BackgroundColor()));
  // Attached anew after every resize, since assign may have moved the buffer.
  DrawSurface.Attach(pixels_.data(), stride, surfaceWidth_, height);
}

void HeadlessHost::LayoutProcessingWindow(bool) {
  ++Layouts;
  ResizeSurface();
  RepaintProcessingWindow();
}

void HeadlessHost::RepaintProcessingWindow() {
  if (!keepPixels_ || pixels_.empty()) return;
  std::fill(pixels_.begin(), pixels_.end(), BgrToRgb(BackgroundColor()));
  const int rows = RowCount();
  // Limited to 65535 before the cast, since a count of 65536 does not fit a Word.
  const Word n = std::min<Word>(ColumnCount(), Word(std::min<std::size_t>(Elements.size(), 65535)));
  for (Word x = 0; x < n; ++x) {
    const int k = std::abs(Elements[x].Key);
    // Row 0 is the top: with 100 rows, a key of 30 fills rows 70 to 99.
    DrawSurface.FillColumn(x, rows - k, rows - 1, BgrToRgb(ColumnColor(x)));
  }
}

std::uint32_t HeadlessHost::PixelBgr(int x, int y) const {
  return BgrToRgb(DrawSurface.Pixel(x, y));  // the swizzle is its own inverse
}

void HeadlessHost::ShowReport(const std::string& text, ScreenPoint topLeft) {
  Reports.push_back({text, topLeft});
}

std::string HeadlessHost::InputBox(const std::string& caption, const std::string& prompt,
                                   const std::string& preset) {
  std::optional<std::string> answer;
  if (!inputs_.empty()) {
    answer = inputs_.front();
    inputs_.pop_front();
  }
  // A scripted nullopt and an empty script both count as Cancel and give the preset.
  const std::string result = answer.value_or(preset);
  Prompts.push_back({caption, prompt, preset, result});
  return result;
}

bool HeadlessHost::ShowNotice(const std::string& text) {
  NoticesShown.push_back(text);
  if (notices_.empty()) return false;
  const bool tick = notices_.front();
  notices_.pop_front();
  return tick;
}

}  // namespace ord
