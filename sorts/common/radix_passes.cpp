// The one-bit distribution pass, the group walk and the two bit splits of the radix
// sorts.

#include "sorts/common/radix_passes.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

// Splits keys by a single bit, over the whole set or one range, so that sorts can build the order
// bit by bit. RadixBitPass counts, places and writes back, leaving its counters in the shared
// AuxElements2 for RadixCounter. The group walk finds a run of keys still equal above the bit, and
// either split then divides it and returns where the set bits begin.
Word RadixTopBit() { return Log2Floor(RowCount()); }

void AssertKeysWithinRows() {
#ifndef NDEBUG
  const Word n = ColumnCount();
  const int rows = RowCount();
  for (Word i = 0; i < n; ++i) assert(Elements[i].Key >= 0 && Elements[i].Key <= rows);
#endif
}

bool RadixBitPass(int bit, bool withRecords) {
  const Word n = ColumnCount();
  const Word rows = RowCount();
  const std::size_t length = std::size_t(MaxWord(n, rows)) + 1;
  if (AuxElements.size() != length) AuxElements.resize(length);
  if (AuxElements2.size() != length) AuxElements2.resize(length);
  std::vector<TSortElement>& counter = AuxElements2;
  for (int k = 0; k <= rows; ++k) counter[std::size_t(k)].Key = 0;
  for (int l = 0; l < n; ++l) ++counter[std::size_t(KeyBit(Elements[std::size_t(l)].Key, bit))].Key;
  // The sums turn counts into group ends: keys 2 1 3 4 by bit 0 give counter[0] = 2, and 4 in
  // every later one.
  for (int k = 1; k <= rows; ++k) counter[std::size_t(k)].Key += counter[std::size_t(k - 1)].Key;

  std::vector<std::int32_t> keys;  // the keys-only form's scratch list
  if (!withRecords) keys.resize(n);
  // Filling each group from its end, last element first, keeps the pass stable: 2 1 3 4 becomes 2
  // 4 1 3, and counter[1] stops at 2, where the set bits start.
  for (int l = n - 1; l >= 0; --l) {
    const std::int32_t key = Elements[std::size_t(l)].Key;
    std::int32_t& place = counter[std::size_t(KeyBit(key, bit))].Key;
    --place;
    if (withRecords)
      MoveToBuffer(Word(place), Word(l));
    else
      keys[std::size_t(place)] = key;
  }

  // The buffer is a copy: before the write-back the set is still whole. Once begun,
  // the write-back is finished, or the set would hold some elements twice.
  if (Aborted()) return true;
  for (int m = 0; m < n; ++m) {
    if (withRecords)
      WriteElement(Word(m), AuxElements[std::size_t(m)]);
    else
      Elements[std::size_t(m)].Key = keys[std::size_t(m)];
  }
  return Aborted();
}

Word RadixGroupEnd(Word g, Word last, int bit) {
  // For bit 1, keys 4 6 9 shift to 1 1 2, so the group ends at 6.
  const std::uint32_t above = std::uint32_t(Elements[g].Key) >> (bit + 1);
  int h = g;
  while (h < last && (std::uint32_t(Elements[std::size_t(h + 1)].Key) >> (bit + 1)) == above) ++h;
  return Word(h);
}

int RadixExchangeSplit(Word lo, Word hi, int bit, RadixExchange how, RadixSwap swap) {
  int i = lo;
  int j = hi;
  do {
    if (Aborted()) break;
    while (i < j && KeyBit(Elements[std::size_t(i)].Key, bit) == 0) ++i;
    while (i < j && KeyBit(Elements[std::size_t(j)].Key, bit) == 1) --j;
    // AfterGreater needs keys that agree above the bit. With 1 and 2 by bit 0 the pair would not
    // be exchanged, and i and j would never move on.
    if (how == RadixExchange::Plain || Greater(Word(i), Word(j))) {
      if (swap) {
        swap(Word(i), Word(j));
      } else {
        SwapElements(Word(i), Word(j), kDraw);
      }
    }
  } while (i != j);
  // i and j meet on a set bit unless the whole range is clear, and only then is the bit at hi
  // clear. After an abort the result need not divide the range.
  return KeyBit(Elements[hi].Key, bit) == 0 ? j + 1 : j;
}

int RadixBufferSplit(Word lo, Word hi, int bit, const RadixBuffer& buffer) {
  int filled = 0;
  const auto copy = [&](int s) {
    if (buffer.Private != nullptr)
      buffer.Private[filled] = Elements[std::size_t(s)];
    else
      MoveToBuffer(Word(filled), Word(s));
    ++filled;
  };
  for (int s = lo; s <= hi; ++s)
    if (KeyBit(Elements[std::size_t(s)].Key, bit) == 0) copy(s);
  const int clear = filled;
  for (int s = lo; s <= hi; ++s)
    if (KeyBit(Elements[std::size_t(s)].Key, bit) == 1) copy(s);

  if (Aborted()) return lo + clear;  // nothing written yet: the range is whole
  const TSortElement* records = buffer.Private != nullptr ? buffer.Private : AuxElements.data();
  for (int m = 0; m < filled; ++m) {
    if (buffer.Write != nullptr)
      buffer.Write(Word(lo + m), records[m]);
    else
      WriteElement(Word(lo + m), records[m]);
  }
  return lo + clear;
}

}  // namespace ord
