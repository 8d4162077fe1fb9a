#pragma once
// Shared fixture: a fresh engine with a headless host for every test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/headless_host.h"
#include "engine/types.h"

namespace ord::testing {

// Resets controls, run state and generator, installs a headless host, and sizes the
// arrays for `columns` elements (rows default to the same).
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets ColumnCount/RowCount and sizes the arrays (elements zero).
  void UseColumns(int columns, int rows = 0);
  // A start set with these keys at positions 0..n-1 (StartPos = position); sets the
  // column count to n. Colours follow the position so elements are told apart.
  void SetKeys(std::initializer_list<int> keys);
  void SetKeys(const std::vector<int>& keys);

  HeadlessHost host;
};

std::vector<int> Keys();
std::vector<int> StartPositions();
// The first n elements hold the same whole elements as `start` (in any order).
bool IsPermutationOf(const std::vector<TSortElement>& start);
std::vector<TSortElement> CurrentSet();
bool KeysSorted();

}  // namespace ord::testing
