#pragma once
// The building blocks of the binary radix sorts: the stable one-bit distribution of
// the whole set (`RadixBitPass`, also used by the pre-sorting and the binary shuffle),
// the group walk of the iterative MSD sorts and the two ways of splitting a range by
// one bit. The parallel radix sorts share the splits; what differs between them and
// the sequential entries comes in as a parameter.

#include <cstdint>

#include "engine/run_state.h"
#include "engine/types.h"

namespace ord {

// Keys of the radix and counting sorts lie in 0..RowCount: the top bit that any key
// can have is Log2Floor(RowCount), and bits are numbered from 0 (least significant).
Word RadixTopBit();
inline int KeyBit(std::int32_t key, int bit) { return int((std::uint32_t(key) >> bit) & 1u); }
// Asserts (in debug and test builds) that every key of 0..n-1 lies in 0..RowCount: the
// start sets keep them there, and these sorts index counters by key or look only at
// the bits up to the top bit.
void AssertKeysWithinRows();

// The counters of the last RadixBitPass: counter[k] is the Key of AuxElements2[k].
inline std::int32_t RadixCounter(int k) { return AuxElements2[std::size_t(k)].Key; }

// Distributes Elements[0..n-1] stably by bit `bit` (0..31) of their keys: clear bits
// first, each group in its previous order. With records the elements travel whole
// through AuxElements (counted, drawn); without, only the keys are permuted (uncounted,
// undrawn). Sizes AuxElements and AuxElements2 to max(n, RowCount) + 1 and leaves the
// bit counters in AuxElements2. Once the write-back has begun it is finished, so the
// set stays a permutation; true when AbortRequested was set by the end of the pass.
bool RadixBitPass(int bit, bool withRecords);

// The end of the group that starts at g in the iterative MSD sorts: the last position
// up to `last` whose key agrees with the key at g in every bit above `bit` (keys read
// directly).
Word RadixGroupEnd(Word g, Word last, int bit);

// How the exchange split meets the pair it found: the sequential sorts exchange it at
// once; the parallel in-place twins compare it first and exchange only a greater pair.
enum class RadixExchange { Plain, AfterGreater };

// Splits lo..hi (inclusive, lo <= hi) in place by `bit`: i runs up over clear bits, j
// down over set bits, the pair found is exchanged with SwapElements, until the two
// meet (the last exchange is made with i = j). Not stable; the abort test comes before
// each round. Returns c, the first position of the part with the bit set (hi + 1 when
// every element of the range has it clear).
// swap: how the pair is exchanged (null: SwapElements, drawn; the parallel twins hand
// the exchange to the main thread).
using RadixSwap = void (*)(Word i, Word j);
int RadixExchangeSplit(Word lo, Word hi, int bit, RadixExchange how, RadixSwap swap = nullptr);

// Where the stable split keeps the range while it rewrites it: by default AuxElements
// from 0, filled with MoveToBuffer and written back with WriteElement (all counted);
// the parallel twins give a private buffer of hi - lo + 1 records, copied uncounted,
// and their synchronized write.
struct RadixBuffer {
  TSortElement* Private = nullptr;
  void (*Write)(Word position, const TSortElement& record) = nullptr;  // null: WriteElement
};

// Splits lo..hi (inclusive) stably by `bit`: the elements with the bit clear, then
// those with it set, each in order, go to the buffer and are written back from lo.
// An abort seen before the write-back leaves the range untouched; a write-back once
// begun is finished. Returns c = lo + the number of elements with the bit clear.
int RadixBufferSplit(Word lo, Word hi, int bit, const RadixBuffer& buffer = {});

}  // namespace ord
