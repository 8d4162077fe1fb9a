// The split sort entries: out of place (242, 243, 244) and in place (246); the sorts
// themselves are in sorts/common/partition_passes.h.

#include "engine/run_state.h"
#include "sorts/common/partition_passes.h"
#include "sorts/partition/partition_sorts.h"

namespace ord {

void SplitsortLeftFirst() { SplitsortExSitu(0, Word(ColumnCount() - 1), SplitsortOrder::LeftFirst); }
void SplitsortRightFirst() { SplitsortExSitu(0, Word(ColumnCount() - 1), SplitsortOrder::RightFirst); }
void SplitsortSmallerFirst() {
  SplitsortExSitu(0, Word(ColumnCount() - 1), SplitsortOrder::SmallerFirst);
}
void SplitsortInPlace() { SplitsortInSitu(0, Word(ColumnCount() - 1)); }

}  // namespace ord
