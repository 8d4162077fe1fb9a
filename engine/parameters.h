#pragma once
// The algorithm parameters: program-wide values read by the entries that use them,
// set by the parameter prompts (panel/) and stored in the settings file.

#include "engine/types.h"

namespace ord::params {

inline int HeapNSort = 2;             // "Param_heapnsort", entry 60
inline int HeapFSort = 2;             // "Param_heapfsort", entry 61
inline int CyclicShiftCount = 0;      // "NUMBER", entries 79, 134
inline int ExtraMemorySize = 0;       // "lenW", entries 80, 135
inline int BlockSizeParameter = 0;    // "Param_pardo", entries 108, 159
inline int Ratio = 3;                 // "ratio", entries 110..112
inline double PeSortGrowth = 2.0;     // "Param_pe_sort", entry 177
inline int PivotBufferSize = 4;       // "pivotbuffersize", entry 185
inline int SmallSegmentSizeCb = 0;    // "smallsegmentsizecb", entry 186
inline int SmallSegmentSizeTb = 0;    // "smallsegmentsizetb", entry 187
inline int Shearsort = 1;             // "Param_shearsort", entries 215..220
inline Word ShearsortEffective = 1;   // the divisor of ColumnCount a run uses
inline double SpsSortGrowth = 2.0;    // "Param_sps_sort", entry 250
inline int ThreadLimit = 0;           // not stored; 0 = without limit

// Every parameter back to its value at program start (for tests and the batch tool).
inline void ResetToInitialValues() {
  HeapNSort = 2;
  HeapFSort = 2;
  CyclicShiftCount = 0;
  ExtraMemorySize = 0;
  BlockSizeParameter = 0;
  Ratio = 3;
  PeSortGrowth = 2.0;
  PivotBufferSize = 4;
  SmallSegmentSizeCb = 0;
  SmallSegmentSizeTb = 0;
  Shearsort = 1;
  ShearsortEffective = 1;
  SpsSortGrowth = 2.0;
  ThreadLimit = 0;
}

}  // namespace ord::params
