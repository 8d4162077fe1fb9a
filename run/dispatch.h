#pragma once
// The dispatch of the catalogue: the families' tables of {index, function} joined once.

#include "engine/catalogue.h"
#include "sorts/common/entry_table.h"

namespace ord {

// The function that runs a catalogue entry; null when the entry is not built yet
// (and for the separator, which runs nothing).
EntryFunction RunnerFor(int index);
bool IsBuilt(int index);
// How many tables name this index (a test checks every index has at most one).
int RunnerCount(int index);
// The family whose table holds the entry's runner (Separator where none does).
Family RunnerFamily(int index);

}  // namespace ord
