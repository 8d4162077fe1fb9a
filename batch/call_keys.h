#pragma once
// The keys a call touches, the one rule the studio's sound and both videos' sound
// follow: a comparison or an exchange sounds both keys, a move (also into the buffer)
// the key at its source, a read its key, a write the key it leaves; a key comparison
// and a record copied aside touch no element and stay silent.

#include <cstdint>
#include <vector>

#include "engine/trace.h"
#include "run/recording.h"

namespace ord {

struct CallKeys {
  int Count = 0;  // 0, 1 or 2
  int Keys[2] = {0, 0};
  bool operator==(const CallKeys&) const = default;
};

// The heights of the keys `call` touched.
CallKeys KeysTouched(const RecordedCall& call);

// The call about to be made, with the keys it finds in Elements (the live run's view).
RecordedCall CallAboutToBeMade(TraceOp op, int a, int b);

// Steps `cursor` one call on (nothing at the end) and gives the keys that call touched.
// `drawn` (when given) receives the columns the step changed, as Step gives them.
CallKeys StepWithKeys(RecordingCursor& cursor, std::vector<int>* drawn = nullptr);

// The keys call k (1..Calls()) of a recording touched.
CallKeys KeysOfCall(const Recording& recording, std::uint64_t k);

// The pan of each of `panes` panes as the pane grid places them: left column left,
// right column right, one pane centred.
std::vector<float> PanePans(int panes);

}  // namespace ord
