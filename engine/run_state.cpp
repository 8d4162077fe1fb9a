// Run state, counters and the constant tables.

#include "engine/run_state.h"

#include <cmath>

#include "engine/controls.h"
#include "engine/random.h"

namespace ord {

std::vector<TSortElement> Elements;
std::vector<TSortElement> AuxElements;
std::vector<TSortElement> AuxElements2;

std::atomic<bool> ConcurrentCounting{false};
RunCounter<std::int64_t> CompareCount;
RunCounter<std::int64_t> MoveCount;
RunCounter<std::int64_t> SwapCount;
RunCounter<std::uint32_t> LoopCount;
RunCounter<std::uint32_t> ThreadCount;

std::atomic<bool> Running{false};
std::atomic<bool> AbortRequested{false};
std::atomic<bool> RegenPending{false};
std::atomic<bool> StableCompare{false};
std::atomic<bool> PanelVisible{true};
std::atomic<bool> PanelReady{false};
std::atomic<bool> DistinctTiedToRows{false};
std::atomic<bool> MaxRangePreference{false};
Word AlgorithmIndex = 0;
std::uint32_t RunTicks = 0;

const double Ln2 = std::log(2.0);
const double Ln10 = std::log(10.0);
std::uint32_t PowersOfTwo[32];
std::uint32_t PowersOfThree[20];
Word LeonardoNumbers[kLeonardoCount];
std::int32_t RandomTable[32];
std::uint32_t SkipListLevelBits = 0;
int SkipListTakesLeft = kSkipListTakesPerWord;

// Takes 31 draws from the generator, so a second call would advance it again and change
// RandomTable; entry 0 is set without a draw.
void InitConstantTables() {
  for (int i = 0; i < 32; ++i) PowersOfTwo[i] = std::uint32_t{1} << i;
  PowersOfThree[0] = 1;
  for (int i = 1; i < 20; ++i) PowersOfThree[i] = PowersOfThree[i - 1] * 3;
  LeonardoNumbers[0] = LeonardoNumbers[1] = 1;
  // The last entry, L22 = 57313, still fits a Word; the next, 92735, would wrap.
  for (int i = 2; i < kLeonardoCount; ++i)
    LeonardoNumbers[i] = Word(LeonardoNumbers[i - 1] + LeonardoNumbers[i - 2] + 1);
  // Drawn before anything else touches the generator.
  constexpr std::int32_t kRandomTableRange = 2147483647;  // draws lie in 0 .. 2^31-2
  RandomTable[0] = 0;
  for (int i = 1; i <= 31; ++i) RandomTable[i] = RandomInt(kRandomTableRange);
}

// A quotient of rounded logarithms, so for a power of two it can miss the whole number slightly;
// Log2Floor counts in integers instead.
double Log2(Word x) { return x == 0 ? -1.0 : std::log(double(x)) / Ln2; }

Word Log2Floor(Word x) {
  Word halvings = 0;
  // x = 10 goes to 5, 2 and 1, which gives 3.
  while (x > 1) {
    x /= 2;
    ++halvings;
  }
  return halvings;
}

// The cast keeps the low 16 bits, so the control's value has to lie within a Word.
Word ColumnCount() { return Word(Ctl.SpinEdit2.Value()); }
Word RowCount() { return Word(Ctl.SpinEdit3.Value()); }
int BrakeFactor() { return Ctl.SpinEdit1.Value(); }

void SizeElementArrays(Word n) {
  // The n shown elements plus about half as many for scratch: n = 5 gives 7.6, rounded to 8.
  const std::size_t elements = std::size_t(std::lround(1.5 * n + 0.1));
  // An array that already has the right length keeps its old records; a change of length replaces
  // them all and invalidates pointers into the array.
  if (Elements.size() != elements) Elements.assign(elements, TSortElement{});
  if (AuxElements.size() != std::size_t(n) + 1) AuxElements.assign(std::size_t(n) + 1, TSortElement{});
  if (AuxElements2.size() != std::size_t(n) + 1) AuxElements2.assign(std::size_t(n) + 1, TSortElement{});
}

void ResetCounters() {
  CompareCount = 0;
  MoveCount = 0;
  SwapCount = 0;
  LoopCount = 0;
  ThreadCount = 0;
}

// With the arrays empty, the next SizeElementArrays for n > 0 fills them with zeroed records. The
// constant tables are left as they are.
void ResetRunState() {
  Elements.clear();
  AuxElements.clear();
  AuxElements2.clear();
  ResetCounters();
  ConcurrentCounting = false;
  Running = false;
  AbortRequested = false;
  RegenPending = false;
  StableCompare = false;
  PanelVisible = true;
  PanelReady = false;
  DistinctTiedToRows = false;
  MaxRangePreference = false;
  AlgorithmIndex = 0;
  RunTicks = 0;
  SkipListLevelBits = 0;
  SkipListTakesLeft = kSkipListTakesPerWord;
}

}  // namespace ord
