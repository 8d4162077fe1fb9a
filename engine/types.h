#pragma once
// Basic types shared by every layer: 16-bit positions and the element record.

#include <cstdint>

namespace ord {

// Positions, most counters and stack values are 16-bit: a set holds at most 65535
// elements. Beware of promotion: Word(0) - 1 is the int -1, write Word(a - 1) where
// wrap-around is meant.
using Word = std::uint16_t;

constexpr int kMaxElements = 65535;

// One element of the set; always copied and exchanged whole, so an element keeps its
// colour and start position wherever it travels.
struct TSortElement {
  std::int32_t Key = 0;       // value sorted; drawn height is |Key|
  std::uint32_t Color = 0;    // 0x00BBGGRR, red in the low byte
  Word StartPos = 0;          // index in the finished start set; stable tie-breaker
  Word TargetSlot = 0;        // scratch for the block swaps
  bool Mark = false;          // tag of the merge-insertion and natural merge sorts
};
static_assert(sizeof(TSortElement) == 16, "an element record is 16 bytes");

inline bool SameElement(const TSortElement& a, const TSortElement& b) {
  return a.Key == b.Key && a.Color == b.Color && a.StartPos == b.StartPos;
}

// Readable flags at call sites: SwapElements(i, j, kDraw).
constexpr bool kDraw = true;
constexpr bool kNoDraw = false;
constexpr bool kAscending = true;
constexpr bool kDescending = false;
constexpr bool kInteractive = true;
constexpr bool kSilent = false;

}  // namespace ord
