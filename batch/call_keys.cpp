// The keys of a recorded call, from the columns it drew.

#include "batch/call_keys.h"

#include <algorithm>
#include <cstdlib>

#include "batch/pane_renderer.h"

namespace ord {

namespace {

int HeightOf(const ColumnState& s) { return s.Key < 0 ? -s.Key : s.Key; }

bool ShownAsLine(ColumnKind kind) {
  return kind == ColumnKind::Line || kind == ColumnKind::HighlightOverLine;
}

}  // namespace

CallKeys StepWithKeys(RecordingCursor& cursor, std::vector<int>* drawn) {
  CallKeys out;
  // Step lists the columns the call before highlighted first: they are only restored.
  const std::size_t restored = cursor.Highlighted().size();
  std::vector<int> local;
  std::vector<int>& changed = drawn ? *drawn : local;
  const std::size_t from = changed.size();
  if (!cursor.Step(&changed)) return out;
  const std::vector<ColumnState>& state = cursor.State();
  const auto add = [&out, &state](int column) {
    if (out.Count == 2 || column < 0 || std::size_t(column) >= state.size()) return;
    out.Keys[out.Count++] = HeightOf(state[std::size_t(column)]);
  };
  if (!cursor.Highlighted().empty()) {  // a compared pair
    for (int c : cursor.Highlighted()) add(c);
    return out;
  }
  std::vector<int> columns(changed.begin() + std::ptrdiff_t(std::min(changed.size(), from + restored)),
                           changed.end());
  // In drawing order, each column once; lines before lifted columns (a lift shows the
  // key leaving, the line where it lands).
  std::vector<int> lines, lifted;
  for (int c : columns) {
    if (std::find(lines.begin(), lines.end(), c) != lines.end() ||
        std::find(lifted.begin(), lifted.end(), c) != lifted.end())
      continue;
    (ShownAsLine(state[std::size_t(c)].Kind) ? lines : lifted).push_back(c);
  }
  for (int c : lines) add(c);
  if (out.Count == 0)
    for (int c : lifted) add(c);
  return out;
}

CallKeys KeysOfCall(const Recording& recording, std::uint64_t k) {
  if (k == 0 || k > recording.Calls()) return {};
  RecordingCursor cursor(recording);
  cursor.SeekTo(k - 1);
  return StepWithKeys(cursor);
}

std::vector<float> PanePans(int panes) {
  constexpr int kWidth = 1000;
  std::vector<float> pans;
  for (const PaneRect& r : PaneGrid(panes, kWidth, kWidth)) {
    const float centre = float(r.X + r.Width / 2) / float(kWidth);  // 0..1
    pans.push_back(panes <= 1 ? 0.0f : std::clamp((centre - 0.5f) * 2.8f, -1.0f, 1.0f));
  }
  return pans;
}

}  // namespace ord
