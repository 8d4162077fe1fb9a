// Counting, drawing and braking primitives.

#include "engine/primitives.h"

#include <algorithm>
#include <utility>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/main_thread_queue.h"
#include "engine/surface.h"

namespace ord {

namespace {

// Both values read the same whether red or blue comes first, so the byte order matters only for
// the element colours.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Without assertions the parameter has no use left, hence the maybe_unused.
inline void CheckIndex([[maybe_unused]] Word i) { assert(i < Elements.size()); }

// Comparisons counted inside a visible comparison: one trace line for the whole.
inline bool CountedLess(std::int32_t a, std::int32_t b) { CountComparison(); return a < b; }
inline bool CountedGreater(std::int32_t a, std::int32_t b) { CountComparison(); return a > b; }
inline bool CountedEqual(std::int32_t a, std::int32_t b) { CountComparison(); return a == b; }

// Asks for the box alone; StableComparing also requires the StableCompare flag.
inline bool StableCompareBoxOn() { return Ctl.CheckBox22.Active(); }
inline bool ColouringOn() { return IsRunning() && Ctl.CheckBox15.Active(); }

// Takes colours as 0x00BBGGRR and converts them for the surface. A surface without Bits is
// skipped, so a run also works with nothing to draw on.
void Paint(Word i, std::uint32_t bgr, int top, int bottom) {
  if (DrawSurface.Bits == nullptr) return;
  DrawSurface.FillColumn(i, top, bottom, BgrToRgb(bgr));
}

// With the box on, equal keys are decided by a strict test of StartPos: keys 5 and 5 with starts 2
// and 7 cost three counted comparisons and give true. An element tested against itself therefore
// gives false with the box on, but true with it off.
bool LessEqualStableKeys(const TSortElement& a, const TSortElement& b) {
  if (StableCompareBoxOn()) {
    if (CountedLess(a.Key, b.Key)) return true;
    return CountedEqual(a.Key, b.Key) && CountedLess(a.StartPos, b.StartPos);
  }
  CountComparison();
  return a.Key <= b.Key;
}

// Mirror of LessEqualStableKeys, with the same one to three comparisons and the same strict
// StartPos test: keys 5 and 5 with starts 7 and 2 give true.
bool GreaterEqualStableKeys(const TSortElement& a, const TSortElement& b) {
  if (StableCompareBoxOn()) {
    if (CountedGreater(a.Key, b.Key)) return true;
    return CountedEqual(a.Key, b.Key) && CountedGreater(a.StartPos, b.StartPos);
  }
  CountComparison();
  return a.Key >= b.Key;
}

// The frame shared by the comparisons by index. The test does its own counting, so one trace line
// can stand for up to three comparisons, and that line comes before any of them is counted.
// RestorePair has to follow the test, because the highlight stays on the surface until the columns
// are drawn again.
template <typename Test>
inline bool VisibleCompare(Word i, Word j, Test test) {
  CheckIndex(i);
  CheckIndex(j);
  Trace(TraceOp::VisibleCompare, i, j);
  HighlightPair(i, j);
  const bool result = test(Elements[i], Elements[j]);
  RestorePair(i, j);
  return result;
}

// Both columns are lifted before the records change places and drawn afterwards, since DrawColumn
// takes height and colour from Elements. With draw false nothing is redrawn here, so lifted
// columns stay blank until a later draw. Callers decide beforehand whether i = j may get this far.
inline void Exchange(Word i, Word j, bool draw) {
  Trace(TraceOp::Swap, i, j);
  LiftColumn(i);
  LiftColumn(j);
  std::swap(Elements[i], Elements[j]);
  SwapCount.fetch_add(1, std::memory_order_relaxed);
  if (draw) {
    DrawColumn(i, true);
    DrawColumn(j, true);
  }
}

}  // namespace

bool StableComparing() {
  return StableCompare.load(std::memory_order_relaxed) && StableCompareBoxOn();
}

bool RecordLessEqualStable(const TSortElement& r, const TSortElement& s) {
  Trace(TraceOp::KeyCompare);
  return LessEqualStableKeys(r, s);
}

bool RecordGreaterEqualStable(const TSortElement& r, const TSortElement& s) {
  Trace(TraceOp::KeyCompare);
  return GreaterEqualStableKeys(r, s);
}

bool Less(Word i, Word j) {
  return VisibleCompare(i, j, [](const TSortElement& a, const TSortElement& b) {
    return CountedLess(a.Key, b.Key);
  });
}
bool Greater(Word i, Word j) {
  return VisibleCompare(i, j, [](const TSortElement& a, const TSortElement& b) {
    return CountedGreater(a.Key, b.Key);
  });
}
bool Equal(Word i, Word j) {
  return VisibleCompare(i, j, [](const TSortElement& a, const TSortElement& b) {
    return CountedEqual(a.Key, b.Key);
  });
}
bool NotEqual(Word i, Word j) {
  return VisibleCompare(i, j, [](const TSortElement& a, const TSortElement& b) {
    return !CountedEqual(a.Key, b.Key);
  });
}
bool LessEqualStable(Word i, Word j) { return VisibleCompare(i, j, LessEqualStableKeys); }
bool GreaterEqualStable(Word i, Word j) { return VisibleCompare(i, j, GreaterEqualStableKeys); }

// Only the slot's record is copied out; the slot keeps its content and its picture.
void ReadElement(Word i, TSortElement& out) {
  CheckIndex(i);
  Trace(TraceOp::Read, i);
  out = Elements[i];
  MoveCount.fetch_add(1, std::memory_order_relaxed);
}

void CopyRecord(const TSortElement& source, TSortElement& destination) {
  Trace(TraceOp::CopyRecord);
  destination = source;
  MoveCount.fetch_add(1, std::memory_order_relaxed);
}

// The record is stored before DrawColumn, which reads the slot again to find height and colour.
void WriteElement(Word i, const TSortElement& record) {
  CheckIndex(i);
  Trace(TraceOp::Write, i, record.Key);
  Elements[i] = record;
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  DrawColumn(i, true);
}

// Replaces only the key: Color and StartPos of the slot stay those of the record that was there
// before.
void WriteKey(Word i, Word key) {
  CheckIndex(i);
  Trace(TraceOp::Write, i, key);
  Elements[i].Key = key;
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  DrawColumn(i, true);
}

void MoveElement(Word d, Word s) {
  // Leaves before trace and counter, so a move onto itself does not show up in the statistics.
  if (d == s) return;
  CheckIndex(d);
  CheckIndex(s);
  Trace(TraceOp::Move, d, s);
  LiftColumn(d);
  Elements[d] = Elements[s];
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  DrawColumn(d, true);
  // The source is lifted only after the target is drawn. Its record still stands in Elements[s];
  // only the picture shows the place as vacated.
  LiftColumn(s);
}

void MoveToBuffer(Word d, Word s) {
  CheckIndex(s);
  // The target lies in AuxElements, whose size is tested separately from that of Elements.
  assert(d < AuxElements.size());
  Trace(TraceOp::MoveToBuffer, d, s);
  AuxElements[d] = Elements[s];
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  LiftColumn(s);
}

namespace {

// The largest position a Word can hold. A cast of 65536 would wrap to 0 and reach the wrong slot,
// so the functions below test against this limit before each cast to Word.
constexpr std::int32_t kLastWordPosition = 0xFFFF;

inline void CheckFarIndex([[maybe_unused]] std::int32_t i) {
  assert(i >= 0 && std::size_t(i) < Elements.size());
}

}  // namespace

// Positions that both fit a Word go to MoveElement. Otherwise the same steps are repeated here on
// the wide indices, with lifting and drawing only for an end that fits.
void MoveElementAt(std::int32_t d, std::int32_t s) {
  if (d <= kLastWordPosition && s <= kLastWordPosition) {
    MoveElement(Word(d), Word(s));
    return;
  }
  if (d == s) return;
  CheckFarIndex(d);
  CheckFarIndex(s);
  Trace(TraceOp::Move, d, s);
  if (d <= kLastWordPosition) LiftColumn(Word(d));
  Elements[std::size_t(d)] = Elements[std::size_t(s)];
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  if (d <= kLastWordPosition) {
    DrawColumn(Word(d), true);
  } else {
    PumpMessages();  // what DrawColumn does for a slot past the columns
  }
  if (s <= kLastWordPosition) LiftColumn(Word(s));
}

// A visible comparison of a pair of which at most the nearer one is a column: the
// column is highlighted (or, with none, the brake still paid) around `compare`.
template <typename Compare>
bool CompareFar(std::int32_t i, std::int32_t j, Compare compare) {
  CheckFarIndex(i);
  CheckFarIndex(j);
  Trace(TraceOp::VisibleCompare, i, j);
  // For i = 70000 and j = 120 the nearer one is 120, and only this column is highlighted. The
  // comparison below still uses i and j in the order given.
  const std::int32_t nearer = std::min(i, j);
  const bool shown = nearer <= kLastWordPosition;
  if (shown) {
    // The one column is passed as both halves of the pair, so the pair functions serve unchanged.
    HighlightPair(Word(nearer), Word(nearer));
  } else if (ColouringOn()) {
    Brake();
  }
  const bool result = compare(Elements[std::size_t(i)], Elements[std::size_t(j)]);
  if (shown) RestorePair(Word(nearer), Word(nearer));
  return result;
}

bool LessEqualStableAt(std::int32_t i, std::int32_t j) {
  if (i <= kLastWordPosition && j <= kLastWordPosition) return LessEqualStable(Word(i), Word(j));
  return CompareFar(i, j, [](const TSortElement& a, const TSortElement& b) {
    return LessEqualStableKeys(a, b);
  });
}

bool LessAt(std::int32_t i, std::int32_t j) {
  if (i <= kLastWordPosition && j <= kLastWordPosition) return Less(Word(i), Word(j));
  return CompareFar(i, j, [](const TSortElement& a, const TSortElement& b) {
    return CountedLess(a.Key, b.Key);
  });
}

void ReadElementAt(std::int32_t i, TSortElement& out) {
  if (i <= kLastWordPosition) {
    ReadElement(Word(i), out);
    return;
  }
  CheckFarIndex(i);
  Trace(TraceOp::Read, i);
  out = Elements[std::size_t(i)];
  MoveCount.fetch_add(1, std::memory_order_relaxed);
}

void WriteElementAt(std::int32_t i, const TSortElement& record) {
  if (i <= kLastWordPosition) {
    WriteElement(Word(i), record);
    return;
  }
  CheckFarIndex(i);
  Trace(TraceOp::Write, i, record.Key);
  Elements[std::size_t(i)] = record;
  MoveCount.fetch_add(1, std::memory_order_relaxed);
  PumpMessages();  // what DrawColumn does for a slot past the columns
}

// Same rules as SwapElementsAlways, including that i = j is neither traced nor counted. It tests
// each end by itself, because one may be a column while the other lies in the working room.
void SwapElementsAlwaysAt(std::int32_t i, std::int32_t j, bool draw) {
  if (i <= kLastWordPosition && j <= kLastWordPosition) {
    SwapElementsAlways(Word(i), Word(j), draw);
    return;
  }
  if (i == j) return;
  CheckFarIndex(i);
  CheckFarIndex(j);
  Trace(TraceOp::Swap, i, j);
  // Lifting has to come before the swap and drawing after it, as in Exchange.
  for (std::int32_t p : {i, j})
    if (p <= kLastWordPosition) LiftColumn(Word(p));
  std::swap(Elements[std::size_t(i)], Elements[std::size_t(j)]);
  SwapCount.fetch_add(1, std::memory_order_relaxed);
  if (draw) {
    for (std::int32_t p : {i, j}) {
      if (p <= kLastWordPosition) {
        DrawColumn(Word(p), true);
      } else {
        // Keeps messages flowing for an end that has no column to draw.
        PumpMessages();
      }
    }
  }
}

void SwapElements(Word i, Word j, bool draw) {
  CheckIndex(i);
  CheckIndex(j);
  // In this mode i = j is not caught beforehand: GreaterEqualStable decides, and with the stable
  // box off it is true for equal keys, so the element is exchanged with itself and a swap is
  // counted.
  if (Ctl.CheckBox17.Active()) {
    if (!GreaterEqualStable(i, j)) return;
  } else if (i == j) {
    return;
  }
  Exchange(i, j, draw);
}

void SwapElementsAlways(Word i, Word j, bool draw) {
  CheckIndex(i);
  CheckIndex(j);
  if (i == j) return;
  Exchange(i, j, draw);
}

// The flag interactive controls both the message pump and the drawing of the exchange. The stable
// comparison is a visible one with highlighting, the plain one only compares keys.
bool CompareExchange(Word i, Word j, bool ascending, bool interactive) {
  if (interactive) PumpMessages();
  bool ordered;
  if (StableComparing()) {
    ordered = LessEqualStable(i, j);
  } else {
    ordered = KeyLessEqual(Elements[i].Key, Elements[j].Key);
  }
  // Ascending with keys 7 and 3: ordered is false, which differs from true, so they are exchanged.
  // Descending with plain keys 4 and 4: ordered is true, which differs from false, so equal keys
  // are exchanged as well.
  if (ordered == ascending) return false;
  SwapElements(i, j, interactive);
  // Reports the call, not the effect: with CheckBox17 active SwapElements may still leave the pair
  // as it is.
  return true;
}

std::uint32_t ForegroundColor() { return Ctl.RadioGroup1.ItemIndex() == 1 ? kWhite : kBlack; }
std::uint32_t BackgroundColor() { return Ctl.RadioGroup1.ItemIndex() == 1 ? kBlack : kWhite; }

// Item 0 is the one-coloured setting that notices.cpp tests for. There a compared pair is painted
// in the background colour, with every other item in the foreground colour.
std::uint32_t HighlightColor() {
  return Ctl.RadioGroup4.ItemIndex() == 0 ? BackgroundColor() : ForegroundColor();
}

std::uint32_t ColumnColor(Word i) {
  // Counting sorts do not carry the colours along with the keys, so while the panel is hidden
  // their columns all get the foreground colour instead of the one stored in the slot.
  if (IsCountingSortIndex(AlgorithmIndex) &&
      !PanelVisible.load(std::memory_order_relaxed))
    return ForegroundColor();
  return Elements[i].Color;
}

void Brake() {
  // The hook comes before the tests below, so it is called even when the brake is off or the run
  // is aborted.
  if (gShowHook) [[unlikely]]
    gShowHook();
  const int factor = BrakeFactor();
  // After an abort there is no more waiting, so the algorithm can wind up quickly.
  if (factor <= 0 || Aborted()) return;
  CurrentHost().Brake(factor);
}

void PumpMessages() { CurrentHost().ProcessMessages(); }

namespace {

// The pixels of one column from its element. Worker threads hand this to the main
// thread, so that all drawing into the surface happens there.
void PaintColumn(Word i, bool blank) {
  const int rows = RowCount();
  const std::int32_t key = Elements[i].Key;
  // A negative key is drawn by its magnitude: -30 gives a column as high as 30.
  const int height = key < 0 ? -key : key;
  if (DrawSurface.Bits != nullptr) {
    if (DrawSurface.Height == rows) {
      DrawSurface.DrawLine(i, rows - height, BgrToRgb(ColumnColor(i)), blank, BgrToRgb(BackgroundColor()));
    } else {
      // With 100 rows and key 30 this fills rows 70 to 99, and the blanking below clears rows 0 to
      // 69.
      Paint(i, ColumnColor(i), rows - height, rows - 1);
      if (blank) Paint(i, BackgroundColor(), 0, rows - height - 1);
    }
  }
}

}  // namespace

void DrawColumn(Word i, bool blank) {
  // Pumping comes before the column test, so writes to scratch slots keep the program responsive
  // too.
  PumpMessages();
  if (i >= ColumnCount()) return;
  TraceDraw(blank ? DrawOp::Line : DrawOp::LineOver, i);
  if (OnMainThread()) {
    PaintColumn(i, blank);
  } else if (DrawSurface.Bits != nullptr) {
    // Index and flag are captured by value, while key and colour are read from Elements when the
    // main thread paints.
    RunOnMainThread([i, blank] { PaintColumn(i, blank); });
  }
  // The brake is paid by the calling thread, and only during a run, so drawing outside one is not
  // slowed down.
  if (IsRunning()) Brake();
}

void BlankColumn(Word i) {
  if (i >= ColumnCount()) return;
  TraceDraw(DrawOp::Blank, i);
  if (DrawSurface.Bits == nullptr) return;
  const int rows = RowCount();
  if (DrawSurface.Height == rows) {
    DrawSurface.BlankAboveBottomRow(i, BgrToRgb(BackgroundColor()));
  } else {
    // The bottom row is spared: with 100 rows this clears 0 to 98, and row 99 keeps a mark of the
    // column.
    Paint(i, BackgroundColor(), 0, rows - 2);
  }
}

void LiftColumn(Word i) {
  if (IsRunning() && Ctl.CheckBox24.Active()) BlankColumn(i);
}

void HighlightPair(Word i, Word j) {
  if (!ColouringOn()) return;
  const std::uint32_t colour = HighlightColor();
  // Traced here and not in the painting, so an observer sees the highlight even without a surface.
  for (Word c : {i, j})
    if (c < ColumnCount()) TraceDraw(DrawOp::Highlight, c);
  const auto paint = [i, j, colour] {
    const int rows = RowCount();
    for (Word c : {i, j}) {
      // Starts one row below the top of the column: with 100 rows and key 30 it paints 71 to 99,
      // and the pixel in row 70 keeps its colour.
      if (c < ColumnCount()) Paint(c, colour, rows - Elements[c].Key + 1, rows - 1);
    }
  };
  if (OnMainThread()) {
    paint();
  } else if (DrawSurface.Bits != nullptr) {
    RunOnMainThread(paint);
  }
  Brake();
}

// Draws without blanking, because the highlight covered only pixels of the column itself. Each
// DrawColumn may brake again, so a visible comparison costs more than the one brake in
// HighlightPair.
void RestorePair(Word i, Word j) {
  if (!ColouringOn()) return;
  DrawColumn(i, false);
  DrawColumn(j, false);
}

}  // namespace ord
