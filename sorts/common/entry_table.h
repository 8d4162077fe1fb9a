#pragma once
// Each family exports a table of {catalogue index, function}; run/ joins them.

#include "engine/types.h"

namespace ord {

// Runs a catalogue entry on Elements[0 .. ColumnCount-1]; returns early on an abort.
using EntryFunction = void (*)();

struct EntryRunner {
  Word Index;
  EntryFunction Run;
};

}  // namespace ord
