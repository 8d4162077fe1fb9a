// The family's table of {catalogue index, function}.

#include "sorts/exchange/entries.h"

#include "sorts/exchange/exchange_sorts.h"

namespace ord {

namespace {
// Ties catalogue indexes to the exchange sorts and exposes them as a read-only span over a static
// array. A new sort needs a row here to be reachable through this table.
constexpr EntryRunner kEntries[] = {
    {36, SinkingSortCarried},
    {37, SinkingSortExchanging},
    {38, BubbleSortCarried},
    {39, BubbleSortExchanging},
    {40, BubbleSortResumedScans},
    {41, CircleSortLeftFirst},
    {42, CircleSortRightFirst},
    {43, CircleSortRandomOrder},
    {45, CombSort},
    {164, BrickSort},
    {212, ShakerSort},
    {248, GnomeSortOneLoop},
};
}  // namespace

std::span<const EntryRunner> ExchangeEntries() { return kEntries; }

}  // namespace ord
