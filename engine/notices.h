#pragma once
// The two notices with a "Nicht mehr anzeigen!" box: the power-of-two rounding and the
// one-coloured lines of the counting sorts.

namespace ord {

// Show the notice again? Both start true; once the user ticks the box and presses OK
// the flag stays cleared (settings keys "showagain_zweierpotenz", "showagain_blackbars").
extern bool ShowAgainPowerOfTwo;
extern bool ShowAgainBlackBars;
// Both flags back to true, as at program start.
void ResetNotices();

extern const char* const kPowerOfTwoNoticeText;
extern const char* const kSpecialSortNoticeText;

// After the run driver rounded ColumnCount: the notice, while ShowAgainPowerOfTwo is set.
void ShowPowerOfTwoNotice();
// At the start of a counting sort: the notice, while ShowAgainBlackBars is set and the
// lines are not one-coloured; then RunTicks is taken anew so the dialog time is not
// counted as sorting time.
void ShowSpecialSortNotice();

}  // namespace ord
