#pragma once
// The keys a recorded call touched, read from what the call drew: a compared pair the
// call highlighted sounds both keys, an exchange the two keys it drew, a move or a
// write the key it left at its target. A call that drew nothing (a read, a comparison
// without highlighting, a record held aside) touched no shown key and stays silent.

#include <cstdint>
#include <vector>

#include "run/recording.h"

namespace ord {

struct CallKeys {
  int Count = 0;  // 0, 1 or 2
  int Keys[2] = {0, 0};
  bool operator==(const CallKeys&) const = default;
};

// Steps `cursor` one call on (nothing at the end) and gives the keys that call touched.
// `drawn` (when given) receives the columns the step changed, as Step gives them.
CallKeys StepWithKeys(RecordingCursor& cursor, std::vector<int>* drawn = nullptr);

// The keys call k (1..Calls()) of a recording touched.
CallKeys KeysOfCall(const Recording& recording, std::uint64_t k);

// The pan of each of `panes` panes as the pane grid places them: left column left,
// right column right, one pane centred.
std::vector<float> PanePans(int panes);

}  // namespace ord
