// Skipsort (234): the elements go, from the last to the first, into a skip list that
// puts a new element before its equals, and are read out from the first node. Stable.

#include <array>
#include <cstdint>
#include <deque>

#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"

namespace ord {

namespace {

constexpr int kMaxLevel = 16;
constexpr std::int32_t kStopperKey = 65535;  // above every key: every walk ends before it
// The level source's bit word (SkipListLevelBits, in the run state) is drawn anew like
// the entries of RandomTable: a draw in 0 .. 2^31-2.
constexpr std::int64_t kLevelWordRange = 2147483647;

// A node holds a copy of its element and forward links for levels 1..16.
struct TSkipNode {
  TSortElement Record;
  std::array<TSkipNode*, kMaxLevel + 1> Forward{};
};

// The end node every forward link runs into.
TSkipNode* Stopper() {
  static TSkipNode stopper = [] {
    TSkipNode s;
    s.Record.Key = kStopperKey;
    return s;
  }();
  return &stopper;
}

class TSkipList {
 public:
  const int MaxLevel = kMaxLevel;
  TSkipNode Header;
  TSkipNode* Current = nullptr;  // the read-out cursor
  int CurrentLevel = 1;
  std::int32_t ElementCount = 0;
  std::int32_t ReadCount = 0;

  TSkipList() { Header.Forward.fill(Stopper()); }

  // Links a copy of `element` in before the first node that is not below it.
  void Insert(const TSortElement& element) {
    std::array<TSkipNode*, kMaxLevel + 1> last{};
    TSkipNode* x = &Header;
    for (int level = CurrentLevel; level >= 1; --level) {
      while (RecordLess(x->Forward[level]->Record, element)) x = x->Forward[level];
      last[level] = x;
    }
    int level = DrawLevel();
    if (level > CurrentLevel) {
      level = ++CurrentLevel;
      last[level] = &Header;
    }
    TSkipNode* node = &nodes_.emplace_back();
    CopyRecord(element, node->Record);
    for (int l = 1; l <= level; ++l) {
      node->Forward[l] = last[l]->Forward[l];
      last[l]->Forward[l] = node;
    }
    ++ElementCount;
  }

  // The next element in order; false when all have been read.
  bool ReadNext(TSortElement& out) {
    if (ReadCount == ElementCount) return false;
    Current = (Current == nullptr ? Header.Forward[1] : Current->Forward[1]);
    CopyRecord(Current->Record, out);
    ++ReadCount;
    return true;
  }

 private:
  // Two-bit takes from the level word: each 00 adds a level, the first other take ends
  // the draw; the level counts the takes and stops at the top level. The word is drawn
  // afresh from the generator every 15 takes (a fixed reload would repeat the levels).
  static int DrawLevel() {
    int level = 0;
    bool higher;
    do {
      if (SkipListTakesLeft == 0) {
        SkipListLevelBits = std::uint32_t(RandomInt(kLevelWordRange));
        SkipListTakesLeft = kSkipListTakesPerWord;
      }
      higher = (SkipListLevelBits & 3u) == 0;
      SkipListLevelBits >>= 2;
      --SkipListTakesLeft;
      ++level;
    } while (higher && level < kMaxLevel);
    return level;
  }

  std::deque<TSkipNode> nodes_;
};

}  // namespace

void SkipSort() {
  const Word n = ColumnCount();
  TSkipList list;
  for (int i = n - 1; i >= 0; --i) {
    if (Aborted()) return;  // nothing written yet
    list.Insert(Elements[std::size_t(i)]);
  }
  // The list holds copies: once writing has begun, every element is written.
  TSortElement scratch;
  for (Word k = 0; list.ReadNext(scratch); ++k) {
    if (k == 0 && Aborted()) return;
    WriteElement(k, scratch);
  }
}

}  // namespace ord
