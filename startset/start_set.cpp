// The start-set pipeline: values, order, structure, mirrorings, pre-sorting, colours,
// and the window that shows the result.

#include "startset/start_set.h"

#include <algorithm>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "startset/structures.h"
#include "startset/value_generation.h"

namespace ord {

namespace {

// ComboBox3 rows up to this one are sorted before the structure; the ramp and the
// natural numbers keep the order they were generated in.
constexpr int kLastSortedDistribution = 18;

// Draws columns 0..ColumnCount-1 straight away when the window would get no paint
// request (it is hidden behind the control panel).
void DrawColumnsIfCovered() {
  Host& host = CurrentHost();
  if (!host.ProcessingWindowExists() || !host.DrawingAreaFitsInPanel()) return;
  const std::size_t columns = std::min<std::size_t>(ColumnCount(), Elements.size());
  for (std::size_t x = 0; x < columns; ++x) DrawColumn(Word(x), false);
}

}  // namespace

void NoteStartSetShape() { DistinctTiedToRows = RowCount() == Ctl.SpinEdit7.Value(); }

void BuildStartSet() {
  if (PanelReady.load()) {
    const bool wasCentred = CurrentHost().ProcessingWindowCentred();
    const Word columns = ColumnCount();
    const Word last = Word(columns - 1);
    SizeElementArrays(columns);
    AbortRequested = false;
    const Word topBit = Log2Floor(RowCount());

    GenerateValues();
    if (Ctl.ComboBox3.ItemIndex() <= kLastSortedDistribution)
      SortValues(0, last);
    ApplyStructure(Ctl.ComboBox2.ItemIndex());
    if (Ctl.CheckBox4.Checked()) ReverseRange(0, last, kNoDraw);
    ApplyPresort(topBit);
    if (Ctl.CheckBox6.Checked()) ReverseRange(0, last, kNoDraw);

    AssignColours();
    CurrentHost().LayoutProcessingWindow(wasCentred);
    NoteStartSetShape();
  }
  DrawColumnsIfCovered();
}

}  // namespace ord
