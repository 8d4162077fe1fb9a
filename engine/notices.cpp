/*
 * Shows two German notices through the host and remembers which of them the user no longer wants
 * to see. A flag gates each notice: when the host's ShowNotice returns true the flag is cleared,
 * and ResetNotices sets both again. The counting-sort notice also writes RunTicks, the start time
 * from which ShowRunReport later works out the duration of the run.
 */
#include "engine/notices.h"

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/run_state.h"

namespace ord {

namespace {
constexpr int kOneColouredLines = 0;  // RadioGroup4 "einfarbig"
}  // namespace

bool ShowAgainPowerOfTwo = true;
bool ShowAgainBlackBars = true;

void ResetNotices() { ShowAgainPowerOfTwo = ShowAgainBlackBars = true; }

const char* const kPowerOfTwoNoticeText =
    "Einige Sortieralgorithmen wie dieser funktionieren nur mit Zweierpotenzen als "
    "Elementeanzahlen. Entspricht die voreingestellte Spaltenanzahl dem nicht, wird sie "
    "entsprechend gerundet. Diese Meldung erscheint nur in solchen Fällen.";

const char* const kSpecialSortNoticeText =
    "Einige (sog. spezielle) Sortieralgorithmen wie dieser arbeiten nicht mit Vergleichen "
    "und Vertauschungen, sondern zählen nur die jeweiligen Integerwerte und können deshalb "
    "keine weiteren bzw. anderen Informationen über die Sortierelemente im Verlaufe des "
    "Algoritmus' behalten, so hier die Startfarben der Linien. Deshalb werden die Linien "
    "nur in der gleichen Farbe dargestellt, ansonsten wären Falschfarben die Folge. Diese "
    "Meldung erscheint nur in solchen Fällen (spezieller Sortieralgoritmus und "
    "gleichfarbige Linien gewählt).";

void ShowPowerOfTwoNotice() {
  if (!ShowAgainPowerOfTwo) return;
  if (CurrentHost().ShowNotice(kPowerOfTwoNoticeText)) ShowAgainPowerOfTwo = false;
}

void ShowSpecialSortNotice() {
  // Either early return leaves RunTicks at its earlier value, since no dialog has taken up any
  // time.
  if (!ShowAgainBlackBars || Ctl.RadioGroup4.ItemIndex() == kOneColouredLines) return;
  Host& host = CurrentHost();
  if (host.ShowNotice(kSpecialSortNoticeText)) ShowAgainBlackBars = false;
  RunTicks = host.TickCount();
}

}  // namespace ord
