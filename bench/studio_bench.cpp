// The studio's costs: recording a run (time against the headless run, bytes per call),
// playing four panes, seeking and stepping back in a long recording.
// Run: build/bench/ordnarium-studio-bench [--quick | --recording [ENTRY COLUMNS]]
// (--recording: only the table of recording costs, or its one row). A recording codes
// its events on a second core: pin the bench to two, e.g. taskset -c 5,6.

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

#include "batch/batch.h"
#include "batch/pane_renderer.h"
#include "run/recording.h"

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

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const bool recordingOnly = argc > 1 && std::strcmp(argv[1], "--recording") == 0;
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
  return 0;
}
