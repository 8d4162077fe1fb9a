#pragma once
// The shared state of a run: element arrays, counters, run flags, constant tables.
// Global on purpose; ResetRunState() puts all of it back (through ResetProgramState).

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace ord {

// Indices 0..n-1 of Elements are the set shown in the window; n and above is scratch.
extern std::vector<TSortElement> Elements;
extern std::vector<TSortElement> AuxElements;
extern std::vector<TSortElement> AuxElements2;

// Set while worker threads count (the parallel entries): the counters then add with
// atomic read-modify-writes. A sequential run adds with a plain load and store, which
// costs no locked instruction on every primitive. Exact either way.
extern std::atomic<bool> ConcurrentCounting;

// A run counter with the operations of a std::atomic that the engine uses.
template <typename T>
class RunCounter {
 public:
  constexpr RunCounter() = default;
  RunCounter(const RunCounter&) = delete;
  RunCounter& operator=(const RunCounter&) = delete;

  T fetch_add(T n, std::memory_order = std::memory_order_relaxed) noexcept {
    if (ConcurrentCounting.load(std::memory_order_relaxed)) [[unlikely]]
      return value_.fetch_add(n, std::memory_order_relaxed);
    const T before = value_.load(std::memory_order_relaxed);
    value_.store(T(before + n), std::memory_order_relaxed);
    return before;
  }
  T load(std::memory_order = std::memory_order_relaxed) const noexcept {
    return value_.load(std::memory_order_relaxed);
  }
  void store(T v, std::memory_order = std::memory_order_relaxed) noexcept {
    value_.store(v, std::memory_order_relaxed);
  }
  operator T() const noexcept { return load(); }
  RunCounter& operator=(T v) noexcept {
    store(v);
    return *this;
  }
  T operator++() noexcept { return T(fetch_add(1) + 1); }
  T operator++(int) noexcept { return fetch_add(1); }
  T operator+=(T n) noexcept { return T(fetch_add(n) + n); }

 private:
  std::atomic<T> value_{0};
};

// Counters, exact when several threads count (see ConcurrentCounting).
extern RunCounter<std::int64_t> CompareCount;
extern RunCounter<std::int64_t> MoveCount;
extern RunCounter<std::int64_t> SwapCount;
extern RunCounter<std::uint32_t> LoopCount;
extern RunCounter<std::uint32_t> ThreadCount;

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

// The skip list's level source (Skipsort): a bit word whose two-bit takes give a node's
// level, drawn anew after kSkipListTakesPerWord takes. It persists between runs like
// the generator: an empty word with all its takes left at program start.
constexpr int kSkipListTakesPerWord = 15;
extern std::uint32_t SkipListLevelBits;
extern int SkipListTakesLeft;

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

// Back to a fresh program: arrays empty, counters and flags cleared, the skip list's
// level source as at program start (part of ResetProgramState).
void ResetRunState();
void ResetCounters();

}  // namespace ord
