#pragma once
// The exchange-step rounds of three pre-sortings, made at once on the elements' places
// in the order their exchange steps compare by (the key, with "stabil vergleichen" the
// key and then the start position) and written back to Elements[0 .. n-1] in one go.
// The keys and start positions end exactly as the steps one by one leave them; of two
// elements alike in both, which one stands first may differ (the fields besides key
// and start position are reassigned by the colouring afterwards). No comparison or
// exchange is counted.

namespace ord {

// Rounds of odd-even transposition: exchange steps (j - 1, j) for j = 1, 3, 5, ... <= n - 1,
// then for j = 2, 4, 6, ...; a round that exchanges nothing ends them.
void OddEvenRoundsAtOnce(int n, int rounds);

// Shaker rounds o = 1 .. rounds: exchange steps (j, j + 1) for j = 0 .. n - 1 - o, then
// (j - 1, j) for j = n - 1 down to o; a round that exchanges nothing ends them.
void ShakerRoundsAtOnce(int n, int rounds);

// Partitsort rounds k = 0 .. rounds - 1 on [k, n - 1 - k] while k < n - 1 - k: a split pass,
// then the lower half's minimum to its front and the upper half's maximum to its back.
void PartitsortRoundsAtOnce(int n, int rounds);

}  // namespace ord
