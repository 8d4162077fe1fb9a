// Counting, drawing and braking of the primitives.

#include "engine/primitives.h"

#include "engine/controls.h"
#include "engine/run_state.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

class PrimitivesTest : public EngineTest {};

TEST_F(PrimitivesTest, MoveElementOntoItselfChangesAndCountsNothing) {
  SetKeys({3, 1, 2});
  MoveElement(1, 1);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(Keys(), (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace ord::testing
