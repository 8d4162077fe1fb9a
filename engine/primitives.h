#pragma once
// The only way algorithms touch the element array: every primitive performs its
// comparison or movement, counts it, draws it and brakes. Indices are not checked
// against the array (asserted in test builds); scratch slots >= ColumnCount are
// never drawn.

#include <cassert>
#include <cstdint>

#include "engine/run_state.h"
#include "engine/trace.h"
#include "engine/types.h"

namespace ord {

// --- counted comparisons without drawing ---
inline void CountComparison() { CompareCount.fetch_add(1, std::memory_order_relaxed); }
inline void CountKeyComparison() {
  Trace(TraceOp::KeyCompare);  // as every call: the observer sees the counters before it
  CountComparison();
}

inline bool KeyLess(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a < b; }
inline bool KeyGreater(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a > b; }
inline bool KeyLessEqual(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a <= b; }
inline bool KeyGreaterEqual(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a >= b; }
inline bool KeyEqual(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a == b; }
inline bool KeyNotEqual(std::int32_t a, std::int32_t b) { CountKeyComparison(); return a != b; }
inline std::int32_t KeyCompare(std::int32_t a, std::int32_t b) {
  CountKeyComparison();
  return a < b ? -1 : (a > b ? 1 : 0);
}
inline bool RecordLess(const TSortElement& r, const TSortElement& s) { return KeyLess(r.Key, s.Key); }
inline bool RecordEqual(const TSortElement& r, const TSortElement& s) { return KeyEqual(r.Key, s.Key); }
inline bool RecordGreater(const TSortElement& r, const TSortElement& s) { return KeyGreater(r.Key, s.Key); }
inline bool StartLess(Word i, Word j) { return KeyLess(Elements[i].StartPos, Elements[j].StartPos); }
inline bool StartGreater(Word i, Word j) { return KeyGreater(Elements[i].StartPos, Elements[j].StartPos); }
inline bool AuxKeyLess(Word i, Word j) { return KeyLess(AuxElements[i].Key, AuxElements[j].Key); }
inline bool AuxKeyLessEqual(Word i, Word j) { return KeyLessEqual(AuxElements[i].Key, AuxElements[j].Key); }
inline bool AuxKeyEqual(Word i, Word j) { return KeyEqual(AuxElements[i].Key, AuxElements[j].Key); }
// Stable order tests on records: with "stabil vergleichen" enabled and checked, equal
// keys are ordered by StartPos (one to three comparisons); otherwise one comparison.
bool RecordLessEqualStable(const TSortElement& r, const TSortElement& s);
bool RecordGreaterEqualStable(const TSortElement& r, const TSortElement& s);

// --- visible comparisons by index: highlight, compare, restore ---
bool Less(Word i, Word j);
bool Greater(Word i, Word j);
bool Equal(Word i, Word j);
bool NotEqual(Word i, Word j);
bool LessEqualStable(Word i, Word j);     // i comes before or at j
bool GreaterEqualStable(Word i, Word j);  // i comes after or at j

// Whether a stable-aware algorithm compares stably: StableCompare is set and the
// entry offers "stabil vergleichen" (the box is enabled). Without the second test a
// stale StableCompare would turn the strict test into a plain <= (an element compared
// with itself would then "come after" itself and a sift would never end).
bool StableComparing();

// Less / LessEqualStable as StableComparing says; mirrored for Greater. The choice
// every "offers stable comparison" algorithm makes.
inline bool LessOrStable(Word i, Word j) {
  return StableComparing() ? LessEqualStable(i, j) : Less(i, j);
}
inline bool GreaterOrStable(Word i, Word j) {
  return StableComparing() ? GreaterEqualStable(i, j) : Greater(i, j);
}

// --- data movement ---
void ReadElement(Word i, TSortElement& out);                    // one move, no drawing
void CopyRecord(const TSortElement& source, TSortElement& destination);  // one move
void WriteElement(Word i, const TSortElement& record);          // one move, drawn
void WriteKey(Word i, Word key);                                // one move, drawn
void MoveElement(Word d, Word s);                               // one move, drawn; d = s: nothing
void MoveToBuffer(Word d, Word s);                              // AuxElements[d] := Elements[s]
// MoveElement and LessEqualStable for positions held in int: the working room behind a
// set of more than 43690 elements reaches beyond 65535. A position past every column
// is never drawn; within 16 bits they are the plain primitives.
void MoveElementAt(std::int32_t d, std::int32_t s);
bool LessEqualStableAt(std::int32_t i, std::int32_t j);
// Less, ReadElement, WriteElement and SwapElementsAlways for positions held in int, by
// the same rules (the buffered Hwang-Lin merge swaps with the working room).
bool LessAt(std::int32_t i, std::int32_t j);
void ReadElementAt(std::int32_t i, TSortElement& out);
void WriteElementAt(std::int32_t i, const TSortElement& record);
void SwapElementsAlwaysAt(std::int32_t i, std::int32_t j, bool draw);
// Exchanges i and j; one swap, no move. With "option. tauschen" checked the pair is
// exchanged only when GreaterEqualStable(i, j) (that is, when it puts i before j in
// order); without it, i = j does nothing.
void SwapElements(Word i, Word j, bool draw);
// Exchanges i and j whatever "option. tauschen" says: for exchanges that carry an
// element to a computed place (block exchanges, flips, placements). i = j does nothing.
void SwapElementsAlways(Word i, Word j, bool draw);
// Comparator of the networks and exchange sorts: exchanges when the pair's order
// differs from `ascending`; true when SwapElements was called.
bool CompareExchange(Word i, Word j, bool ascending, bool interactive);

// --- drawing and braking ---
std::uint32_t ForegroundColor();  // 0x00BBGGRR
std::uint32_t BackgroundColor();
std::uint32_t HighlightColor();  // of a compared pair
std::uint32_t ColumnColor(Word i);
void Brake();
void DrawColumn(Word i, bool blank);
void BlankColumn(Word i);
void LiftColumn(Word i);
void HighlightPair(Word i, Word j);
void RestorePair(Word i, Word j);
// The pump step of an interactive primitive (CompareExchange, waiting loops).
void PumpMessages();

}  // namespace ord
