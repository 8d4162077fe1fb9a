#pragma once
// A table of exact figures: each row an entry on a start set and the counts its run
// must make. A figure left out is not checked.

#include <string>
#include <vector>

namespace ord::testing {

constexpr long kAnyFigure = -1;

struct Figures {
  long Comparisons = kAnyFigure;
  long Swaps = kAnyFigure;
  long Moves = kAnyFigure;      // MoveCount
  long MoveCalls = kAnyFigure;  // counted move primitives, as the trace shows them
  long Reads = kAnyFigure;   // counted reads into a record
  long Writes = kAnyFigure;  // counted writes from a record
  long Loops = kAnyFigure;
};

struct FigureRow {
  std::string Name;
  int Entry;
  std::vector<int> Keys;
  Figures Expected;
};

}  // namespace ord::testing
