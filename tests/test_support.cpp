#include "tests/test_support.h"

#include <algorithm>

#include "engine/controls.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "engine/trace.h"

namespace ord::testing {

namespace {
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
}  // namespace

void EngineTest::SetUp() {
  SetHost(&host);
  host.SetScreenSize(kScreenWidth, kScreenHeight);
  ResetRunState();
  ResetRandomToStartState();
  InitConstantTables();
  Ctl.Reset(kScreenWidth, kScreenHeight);
  params::ResetToInitialValues();
  ShowAgainPowerOfTwo = ShowAgainBlackBars = true;
  PanelReady = false;
  gTraceHook = nullptr;
}

void EngineTest::TearDown() {
  gTraceHook = nullptr;
  DrawSurface.Detach();
  SetHost(nullptr);
}

void EngineTest::UseColumns(int columns, int rows) {
  if (rows == 0) rows = columns;
  Ctl.SpinEdit2.SetMax(std::max(columns, Ctl.SpinEdit2.Max()));
  Ctl.SpinEdit2.SetValue(columns);
  Ctl.SpinEdit3.SetMax(std::max(rows, Ctl.SpinEdit3.Max()));
  Ctl.SpinEdit3.SetValue(rows);
  SizeElementArrays(Word(columns));
}

void EngineTest::SetKeys(std::initializer_list<int> keys) { SetKeys(std::vector<int>(keys)); }

void EngineTest::SetKeys(const std::vector<int>& keys) {
  const int top = std::max(2, *std::max_element(keys.begin(), keys.end()));
  UseColumns(std::max<int>(2, int(keys.size())), top);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Elements[i] = TSortElement{};
    Elements[i].Key = keys[i];
    Elements[i].StartPos = Word(i);
    Elements[i].Color = std::uint32_t(0x010203u * (i + 1)) & 0xFFFFFF;
  }
}

std::vector<int> Keys() {
  std::vector<int> k;
  for (int i = 0; i < ColumnCount(); ++i) k.push_back(Elements[i].Key);
  return k;
}

std::vector<int> StartPositions() {
  std::vector<int> k;
  for (int i = 0; i < ColumnCount(); ++i) k.push_back(Elements[i].StartPos);
  return k;
}

std::vector<TSortElement> CurrentSet() {
  return {Elements.begin(), Elements.begin() + ColumnCount()};
}

bool IsPermutationOf(const std::vector<TSortElement>& start) {
  auto key = [](const TSortElement& e) { return std::tuple(e.StartPos, e.Key, e.Color); };
  std::vector<TSortElement> a = CurrentSet(), b = start;
  if (a.size() != b.size()) return false;
  auto less = [&](const TSortElement& x, const TSortElement& y) { return key(x) < key(y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (key(a[i]) != key(b[i])) return false;
  return true;
}

bool KeysSorted() {
  const std::vector<int> k = Keys();
  return std::is_sorted(k.begin(), k.end());
}

}  // namespace ord::testing
