// The shuffle layer's table of {catalogue index, function}.

#include "shuffle/entries.h"

#include "engine/run_state.h"
#include "shuffle/shuffle_family.h"

namespace ord {

// Makes room for the copy before the first round, since the rounds index AuxElements2 without
// checking its size. It only grows: with 8 columns at least 9 elements, of which the rounds use
// 0..7.
void SizeShuffleCopy() {
  const std::size_t needed = std::size_t(ColumnCount()) + 1;
  if (AuxElements2.size() < needed) AuxElements2.resize(needed);
}

namespace {

// The table holds functions without parameters, so each wrapper fixes the arguments of a shared
// shuffle.
void RiffleCoarse() { RiffleShuffle(kCoarsePackets); }
void RiffleMedium() { RiffleShuffle(kMediumPackets); }
void RiffleFine() { RiffleShuffle(kFinePackets); }
void OverhandCoarse() { OverhandShuffle(kCoarsePackets); }
void OverhandMedium() { OverhandShuffle(kMediumPackets); }
void OverhandFine() { OverhandShuffle(kFinePackets); }
void PerfectOuterIn() { PerfectShuffleRounds(/*inner=*/false, /*inShuffle=*/true); }
void PerfectOuterUn() { PerfectShuffleRounds(/*inner=*/false, /*inShuffle=*/false); }
// With 7 columns the inner range 1..5 has odd length and shrinks to 1..4; the outer one shrinks to
// 0..5.
void PerfectInnerIn() { PerfectShuffleRounds(/*inner=*/true, /*inShuffle=*/true); }
void PerfectInnerUn() { PerfectShuffleRounds(/*inner=*/true, /*inShuffle=*/false); }

constexpr EntryRunner kEntries[] = {
    {258, BinaryShuffle},
    {259, FisherYatesShuffle},
    {260, RiffleCoarse},
    {261, RiffleMedium},
    {262, RiffleFine},
    {263, PerfectShuffleOuterCopied},
    {264, PerfectShuffleInnerCopied},
    {265, PerfectOuterIn},
    {266, PerfectOuterUn},
    {267, PerfectInnerIn},
    {268, PerfectInnerUn},
    {269, OverhandCoarse},
    {270, OverhandMedium},
    {271, OverhandFine},
    {272, RandomPairsShuffle},
    {273, RandomNeighboursShuffle},
    {274, RandomToEndsShuffle},
    {275, EndsToRandomShuffle},
};

}  // namespace

// The span views a static array, so it stays valid after the return.
std::span<const EntryRunner> ShuffleEntries() { return kEntries; }

}  // namespace ord
