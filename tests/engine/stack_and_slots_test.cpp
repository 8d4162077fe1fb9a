// The emulated stacks' order rules and the split trees of the slot table.

#include "engine/slot_table.h"
#include "engine/stack_emulator.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Checks the engine's stacks and the slot table that holds a split tree over an index range. A
// frame comes back in the argument order in which it was pushed, so push and pop can list their
// variables alike, and popping an empty stack gives zeros. For the tree, ResetSlotTable must come
// first: it sizes the table and sets the range's end in slot 1, from which BuildSlotTree fills the
// nodes.
TEST(StackEmulatorTest, FramesComeBackInPushOrder) {
  TStackemulator s(4);
  Word a, b, c, d;
  s.Pop4(a, b, c, d);
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(s.IsEmpty(false));
  s.Push4(1, 2, 3, 4);
  s.Pop2(a, b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(s.Peek(), 2);
  EXPECT_EQ(s.PeekSecond(), 1);
  s.Push9(1, 2, 3, 4, 5, 6, 7, 8, 9);
  Word v[9];
  s.Pop9(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], i + 1);
  EXPECT_FALSE(s.IsEmpty(true));  // two entries left, the stack stays alive
}

TEST(StackEmulatorTest, GuardedDropStopsAtTheBottom) {
  TStackemulator s;
  s.Push2(7, 8);
  s.Drop(0, true);
  EXPECT_EQ(s.Size(), 2u);
  // Asking for three of two entries empties the stack and goes no further.
  s.Drop(3, true);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(StackEmulatorTest, WideValuesAndRecords) {
  PStackemulator p(7);
  // 70000 does not fit into 16 bits, and the negative values need a sign.
  p.Push7(-1, 2, -3, 4, -5, 6, 70000);
  std::int32_t v[7];
  p.Pop7(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v[6], 70000);
  TPile pile;
  TSortElement e;
  e.Key = 42;
  pile.Push(e);
  TSortElement out;
  pile.Peek(out);
  EXPECT_EQ(out.Key, 42);
  pile.Pop(out);
  EXPECT_TRUE(pile.IsEmpty());
}

TEST(SlotTableTest, PowerOfTwoAndTableLength) {
  struct Row {
    Word n;
    std::uint32_t p;
  } rows[] = {{2, 1}, {3, 2}, {4, 4}, {6, 8}, {7, 8}, {1000, 1024}, {65535, 65536}};
  // The table has 2p + 1 slots: n = 6 gives p = 8 and 17 slots, indexes 0 to 16.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(SlotPowerOfTwo(r.n), r.p);
    ResetSlotTable(r.n);
    EXPECT_EQ(ThreadSlots.size(), 2 * r.p + 1);
    EXPECT_EQ(ThreadSlots[1].Hi, r.n - 1);
  }
}

TEST(SlotTableTest, SplitTreesOfSmallRanges) {
  ResetSlotTable(2);
  BuildSlotTree(0, 1, 1);
  EXPECT_EQ(ThreadSlots[1].State, SlotState::SetUp);
  EXPECT_EQ(ThreadSlots[1].Mid, 0);
  EXPECT_TRUE(ThreadSlots[1].Leaf);
  EXPECT_TRUE(ThreadSlots[1].Ascending);

  // The range 0..2 splits at (0 + 2) / 2 = 1. Its left half 0..1 becomes node 2, while the right
  // half 2..2 would be node 3.
  ResetSlotTable(3);
  BuildSlotTree(0, 2, 1);
  EXPECT_FALSE(ThreadSlots[1].Leaf);
  EXPECT_EQ(ThreadSlots[1].Mid, 1);
  EXPECT_EQ(ThreadSlots[2].Lo, 0);
  EXPECT_EQ(ThreadSlots[2].Hi, 1);
  EXPECT_TRUE(ThreadSlots[2].Leaf);
  EXPECT_TRUE(ThreadSlots[2].Ascending);
  EXPECT_EQ(ThreadSlots[3].State, SlotState::Empty);  // a one-element half is no node
}

TEST(SlotTableTest, NodesOfALargeTreeStayInsideTheTable) {
  ResetSlotTable(1000);
  BuildSlotTree(0, 999, 1);
  int nodes = 0;
  for (std::size_t k = 0; k < ThreadSlots.size(); ++k) {
    if (ThreadSlots[k].State != SlotState::SetUp) continue;
    ++nodes;
    const SlotRecord& s = ThreadSlots[k];
    EXPECT_LE(k, 2048u);
    // Besides the root, the even nodes, which are left halves, are the ascending ones.
    EXPECT_EQ(s.Ascending, k == 1 || k % 2 == 0) << k;
    EXPECT_EQ(s.Mid, (s.Lo + s.Hi) / 2);
  }
  EXPECT_GT(nodes, 400);
  ThreadSlots[5].Leaf = true;
  ThreadSlots[5].NotifyId = 77;
  ResetSlotTable(1000);  // leaf, ascending and notify id survive a reset
  EXPECT_TRUE(ThreadSlots[5].Leaf);
  EXPECT_EQ(ThreadSlots[5].NotifyId, 77u);
  EXPECT_EQ(ThreadSlots[5].State, SlotState::Empty);
}

}  // namespace
}  // namespace ord::testing
