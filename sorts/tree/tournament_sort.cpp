// Treesort (253): a tournament (winner) tree over 2n entries, the leaves n..2n-1 and
// the root 1. The root's winner is written out, its leaf emptied and the matches up
// from it replayed. Ties go to the right entry, so it is not stable.

#include <cstdint>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"

namespace ord {

namespace {

// An entry of the tournament: a copy of the element and the leaf it came from. Entries
// reach 2n - 1 > 65535, so the leaf index has 32 bits. Key 0 with leaf 0 is empty.
struct TournamentEntry {
  TSortElement Record;
  std::int32_t Leaf = 0;
};

constexpr TSortElement kEmptyRecord{};
constexpr int kRoot = 1;

class Tournament {
 public:
  explicit Tournament(Word n) : n_(n), entries_(2 * std::size_t(n)) {}

  // Reads element i into leaf n + i; false when an abort stopped it.
  bool FillLeaves() {
    for (int i = 0; i < n_; ++i) {
      if (Aborted()) return false;
      TournamentEntry& leaf = entries_[std::size_t(n_ + i)];
      ReadElement(Word(i), leaf.Record);
      leaf.Leaf = n_ + i;
    }
    return true;
  }

  // Plays every match from the bottom up; false when an abort stopped it.
  bool PlayAll() {
    for (int k = n_ - 1; k >= kRoot; --k) {
      if (Aborted()) return false;
      Play(k);
    }
    return true;
  }

  const TournamentEntry& Winner() const { return entries_[kRoot]; }

  // Empties the leaf of the last winner (one move) and replays the matches above it.
  void RemoveWinner() {
    const int leaf = Winner().Leaf;
    CopyRecord(kEmptyRecord, entries_[std::size_t(leaf)].Record);
    entries_[std::size_t(leaf)].Leaf = 0;
    for (int k = leaf / 2; k >= kRoot; k /= 2) Play(k);
  }

  // The elements still in the leaves, in leaf order (nothing compared).
  template <typename Visit>
  void RemainingLeaves(Visit visit) const {
    for (int leaf = n_; leaf < 2 * n_; ++leaf)
      if (entries_[std::size_t(leaf)].Leaf != 0) visit(entries_[std::size_t(leaf)].Record);
  }

 private:
  bool IsEmpty(const TournamentEntry& e) const { return KeyEqual(e.Record.Key, 0) && KeyEqual(e.Leaf, 0); }

  // Entry k takes the winner of its children 2k and 2k + 1 (one move): the left one
  // only when the right one is empty or the left one is not empty and smaller.
  void Play(int k) {
    const TournamentEntry& a = entries_[std::size_t(2 * k)];
    const TournamentEntry& b = entries_[std::size_t(2 * k + 1)];
    const bool left = IsEmpty(b) || (!IsEmpty(a) && KeyLess(a.Record.Key, b.Record.Key));
    const TournamentEntry& winner = left ? a : b;
    TournamentEntry& entry = entries_[std::size_t(k)];
    CopyRecord(winner.Record, entry.Record);
    entry.Leaf = winner.Leaf;
  }

  int n_;
  std::vector<TournamentEntry> entries_;
};

}  // namespace

// The tournament holds copies: an abort before the first write leaves the set as it
// was; once writing has begun the remaining leaves are written, unordered.
void TreeSort() {
  const Word n = ColumnCount();
  Tournament tournament(n);
  if (!tournament.FillLeaves() || !tournament.PlayAll()) return;
  for (Word k = 0; k < n; ++k) {
    if (Aborted()) {
      if (k == 0) return;
      tournament.RemainingLeaves([&](const TSortElement& record) { WriteElement(k++, record); });
      return;
    }
    WriteElement(k, tournament.Winner().Record);
    tournament.RemoveWinner();
  }
}

}  // namespace ord
