// The keys of a call, from its op and the keys it found.

#include "batch/call_keys.h"

#include <algorithm>

#include "batch/pane_renderer.h"
#include "engine/run_state.h"

namespace ord {

namespace {

int HeightOf(std::int32_t key) {
  const std::int64_t k = key;
  return int(std::min<std::int64_t>(k < 0 ? -k : k, INT32_MAX));
}

std::int32_t KeyAt(int position) {
  if (position < 0 || std::size_t(position) >= Elements.size()) return 0;
  return Elements[std::size_t(position)].Key;
}

}  // namespace

CallKeys KeysTouched(const RecordedCall& call) {
  switch (call.Op) {
    case TraceOp::VisibleCompare:
    case TraceOp::Swap:  // the same two keys before and after
      return {2, {HeightOf(call.KeyA), HeightOf(call.KeyB)}};
    case TraceOp::Move:
    case TraceOp::MoveToBuffer:  // the key that moves, still at its source
      return {1, {HeightOf(call.KeyB), 0}};
    case TraceOp::Read:
    case TraceOp::Write:  // the key it leaves
      return {1, {HeightOf(call.KeyA), 0}};
    case TraceOp::KeyCompare:  // records held aside: no element is touched
    case TraceOp::CopyRecord:
      break;
  }
  return {};
}

RecordedCall CallAboutToBeMade(TraceOp op, int a, int b) {
  RecordedCall call{op, a, b, 0, 0};
  if (TouchesElementAtA(op)) call.KeyA = KeyAt(a);
  if (TouchesElementAtB(op)) call.KeyB = KeyAt(b);
  if (op == TraceOp::Write) call.KeyA = b;
  return call;
}

CallKeys StepWithKeys(RecordingCursor& cursor, std::vector<int>* drawn) {
  if (!cursor.Step(drawn)) return {};
  return KeysTouched(cursor.LastCall());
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
