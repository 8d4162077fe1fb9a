#pragma once
// The shared state of a run: element arrays, counters, run flags, constant tables.
// Global on purpose; ResetRunState() puts all of it back for tests.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace ord {

// Indices 0..n-1 of Elements are the set shown in the window; n and above is scratch.
extern std::vector<TSortElement> Elements;
extern std::vector<TSortElement> AuxElements;
extern std::vector<TSortElement> AuxElements2;

// Counters; relaxed atomics, exact when several threads count.
extern std::atomic<std::int64_t> CompareCount;
extern std::atomic<std::int64_t> MoveCount;
extern std::atomic<std::int64_t> SwapCount;
extern std::atomic<std::uint32_t> LoopCount;
extern std::atomic<std::uint32_t> ThreadCount;

// Run flags.
extern std::atomic<bool> Running;
extern std::atomic<bool> AbortRequested;
extern std::atomic<bool> RegenPending;
extern std::atomic<bool> StableCompare;
extern std::atomic<bool> PanelVisible;  // the control panel is shown (ColumnColor reads it)
extern std::atomic<bool> PanelReady;    // the control panel finished its creation
extern std::atomic<bool> DistinctTiedToRows;
extern std::atomic<bool> MaxRangePreference;
extern Word AlgorithmIndex;
extern std::uint32_t RunTicks;

inline bool Aborted() { return AbortRequested.load(std::memory_order_relaxed); }
inline bool IsRunning() { return Running.load(std::memory_order_relaxed); }

// Constant tables, filled once by InitConstantTables().
extern const double Ln2;
extern const double Ln10;
extern std::uint32_t PowersOfTwo[32];
extern std::uint32_t PowersOfThree[20];
// Leonardo numbers up to the largest that fits a 16-bit size: L0 = L1 = 1,
// L(k+1) = L(k) + L(k-1) + 1.
constexpr int kLeonardoCount = 23;
extern Word LeonardoNumbers[kLeonardoCount];
extern std::int32_t RandomTable[32];  // indices 1..31 are used

void InitConstantTables();

double Log2(Word x);             // -1 for 0
Word Log2Floor(Word x);          // halvings until <= 1; 0 for 0 and 1
inline Word MinWord(Word a, Word b) { return a < b ? a : b; }
inline Word MaxWord(Word a, Word b) { return a > b ? a : b; }

// Column and row counts and the brake, read live from the controls.
Word ColumnCount();
Word RowCount();
int BrakeFactor();

// Resizes the arrays for a set of n elements the way a start-set build does
// (only when a length differs; new records are zero).
void SizeElementArrays(Word n);

// Back to a fresh program: arrays empty, counters and flags cleared.
void ResetRunState();
void ResetCounters();

}  // namespace ord
