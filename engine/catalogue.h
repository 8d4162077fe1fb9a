#pragma once
// The catalogue: 276 entries (0..256 sorts, 257 the separator line, 258..275 shuffles)
// with their item texts and flags. Which function runs an entry is the business of
// the families' tables, joined in run/.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace ord {

enum CatalogueFlag : std::uint16_t {
  kFlagPowerOfTwo = 1 << 0,       // '2' needs 2^k columns
  kFlagCounting = 1 << 1,         // 'C' counting sort without comparisons
  kFlagBlockSwap = 1 << 2,        // 'B' uses block swaps
  kFlagSimultaneous = 1 << 3,     // 'M' "Simultane Sortierung" applies
  kFlagParameters = 1 << 4,       // 'P' has a parameter prompt
  kFlagThreadLimit = 1 << 5,      // 'Q' prompts for the thread limit
  kFlagWorkerReport = 1 << 6,     // 'W' the last worker makes the report
  kFlagStartThread = 1 << 7,      // 'E' workers started from a start thread
  kFlagColouring = 1 << 8,        // 'V' comparison colouring and optional swapping
  kFlagThreadCount = 1 << 9,      // 'T' thread count line
  kFlagStableCompare = 1 << 10,   // 'S' "stabil vergleichen"
  kFlagLocalStability = 1 << 11,  // 'L' "lokal" stabilising
  kFlagCorrectMoving = 1 << 12,   // 'R' "richtiges Bewegen"
};

// The family whose folder holds an entry's runner (sorts/<family>/, shuffle/, parallel/).
enum class Family : std::uint8_t {
  Exchange,
  Insertion,
  Selection,
  Heap,
  Joke,
  Smooth,
  Merge,
  Quick,
  Distribution,
  Tree,
  Network,
  Partition,
  Parallel,
  Shuffle,
  Separator,  // the separator line 257, which runs nothing
};
constexpr int kFamilyCount = int(Family::Separator) + 1;

// What an entry promises about equal keys, as its item text says.
enum class Stability : std::uint8_t {
  None,                 // no promise: the counting sorts (which rebuild the keys), one
                        // sort that names none, the shuffles and the separator
  Stable,               // "stabil": equal keys keep their start order
  ConditionallyStable,  // "bedingt stabil": stable with "stabil vergleichen" checked
  Unstable,             // "instabil"
};

// How costly a run is, which decides the start-set sizes a test can afford.
enum class SpeedClass : std::uint8_t {
  Ordinary,         // a few hundred elements are quick
  Fragile,          // "fragil, kleine Spaltenanzahl wählen": a thread per step
  Superpolynomial,  // slowsort: n^(log n) steps
  Factorial,        // "extrem langsam": exchanges before it tests, n! steps and more
};

// The family's folder name in English ("exchange", "merge", ...).
const char* FamilyFolder(Family family);
// The family's German group caption for lists ("Austauschen", "Mergesort", ...).
const char* FamilyCaption(Family family);

struct CatalogueEntry {
  Word Index;
  const char* ItemText;  // UTF-8
  const char* Letters;   // the flag letters, e.g. "VSR"
  std::uint16_t Flags;   // the same as bits
  ord::Family Family;
  ord::Stability Stability;
  bool PowerOfTwo;  // flag 2: the column count is rounded to 2^k before the run
  bool Parameters;  // flag P: a parameter prompt
  bool Parallel;    // runs worker threads (the parallel family)
  SpeedClass Speed;
};

constexpr int kCatalogueSize = 276;
constexpr Word kSeparatorIndex = 257;
constexpr Word kFirstShuffleIndex = 258;

std::span<const CatalogueEntry> Catalogue();
// The indices of one family's entries, in catalogue order.
std::vector<int> EntriesOf(Family family);
// The family by its folder name ("merge"); nullopt for an unknown name.
std::optional<Family> FamilyNamed(std::string_view folder);
// The word of a stability for lists: "stable", "conditionally stable", "unstable", "".
const char* StabilityWord(Stability stability);
// The word of a speed class for lists: "ordinary", "fragile", ...
const char* SpeedWord(SpeedClass speed);
const CatalogueEntry& CatalogueAt(Word index);  // index < kCatalogueSize
inline bool HasFlag(Word index, CatalogueFlag flag) { return (CatalogueAt(index).Flags & flag) != 0; }
inline bool IsSortIndex(int index) { return index >= 0 && index < kSeparatorIndex; }
inline bool IsShuffleIndex(int index) { return index >= kFirstShuffleIndex && index < kCatalogueSize; }
// The two counting sorts (4 and 48): they rebuild keys without keeping element
// identity, so their columns are drawn in one colour and no stability is shown.
constexpr bool IsCountingSortIndex(int index) { return index == 4 || index == 48; }
// The flag bits of a letter string ("2MWVTR").
constexpr std::uint16_t FlagsFromLetters(const char* letters) {
  std::uint16_t flags = 0;
  for (const char* p = letters; *p; ++p) {
    switch (*p) {
      case '2': flags |= kFlagPowerOfTwo; break;
      case 'C': flags |= kFlagCounting; break;
      case 'B': flags |= kFlagBlockSwap; break;
      case 'M': flags |= kFlagSimultaneous; break;
      case 'P': flags |= kFlagParameters; break;
      case 'Q': flags |= kFlagThreadLimit; break;
      case 'W': flags |= kFlagWorkerReport; break;
      case 'E': flags |= kFlagStartThread; break;
      case 'V': flags |= kFlagColouring; break;
      case 'T': flags |= kFlagThreadCount; break;
      case 'S': flags |= kFlagStableCompare; break;
      case 'L': flags |= kFlagLocalStability; break;
      case 'R': flags |= kFlagCorrectMoving; break;
      default: break;
    }
  }
  return flags;
}

}  // namespace ord
