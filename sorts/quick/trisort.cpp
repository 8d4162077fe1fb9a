// Trisort: a stable three-way quicksort over lists of copies (entry 189).

#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// A list of copies: indices into AuxElements.
using CopyList = std::vector<Word>;

// One piece of work: a list still to be split, or a list of equal keys that is done.
struct Piece {
  CopyList List;
  bool Sorted;
};

}  // namespace

// Every element is copied into AuxElements. A list's first copy is the pivot; the
// others go, in list order, to the less, the equal (behind the pivot) or, failing both
// tests, the greater list, compared as records, so equal keys keep their order. The pieces wait on an
// explicit stack in the order the recursion would take them (less, equal, greater): a
// sorted start set splits off one copy per level, deeper than a call stack allows.
// Finally the copies are written back in list order. Nothing is drawn before that.
void Trisort(Word lo, Word hi) {
  if (hi <= lo) return;
  CopyList all;
  all.reserve(std::size_t(hi - lo + 1));
  for (int i = lo; i <= hi; ++i) {
    MoveToBuffer(Word(i), Word(i));
    all.push_back(Word(i));
  }
  CopyList result;
  result.reserve(all.size());
  std::vector<Piece> pieces;
  pieces.push_back({std::move(all), false});
  while (!pieces.empty()) {
    // Until the write-back only copies were touched: an abort leaves the set as it was.
    if (Aborted()) return;
    Piece piece = std::move(pieces.back());
    pieces.pop_back();
    if (piece.Sorted || piece.List.size() <= 1) {
      result.insert(result.end(), piece.List.begin(), piece.List.end());
      continue;
    }
    const TSortElement& pivot = AuxElements[piece.List.front()];
    CopyList less, equal{piece.List.front()}, greater;
    for (std::size_t k = 1; k < piece.List.size(); ++k) {
      const Word copy = piece.List[k];
      const TSortElement& record = AuxElements[copy];
      if (RecordLess(record, pivot)) {
        less.push_back(copy);
      } else if (RecordEqual(record, pivot)) {
        equal.push_back(copy);
      } else {
        greater.push_back(copy);
      }
    }
    pieces.push_back({std::move(greater), false});
    pieces.push_back({std::move(equal), true});
    pieces.push_back({std::move(less), false});
  }
  // The write-back is never cut short: every position gets its record.
  for (std::size_t k = 0; k < result.size(); ++k) WriteElement(Word(lo + int(k)), AuxElements[result[k]]);
}

}  // namespace ord
