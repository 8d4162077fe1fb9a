// The exchange-step rounds of pre-sortings 14, 15 and 21 at once. An exchange step
// exchanges two elements when the first is ordered after the second, so the rounds are
// a fixed network of comparators: run on small integers that order the elements as the
// steps do, eight comparators at a time, they give the places of the elements, which
// are then moved once.
//
// Where every comparator joins neighbours (14, 21), elements that compare equal never
// pass each other, so they are ranked by position too and the places are distinct.
// The Partitsort comparators join distant places, where equal elements can pass each
// other; there the places keep their ties and carry the element's index beside them.

#include "startset/exchange_rounds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// Places are stored as 16-bit lanes, shifted by kLaneBias so that 0 .. 65534 compare
// as signed numbers.
using Lane = std::int16_t;
constexpr int kLaneBias = 32768;
constexpr int kWidth = 8;
typedef Lane Lanes __attribute__((vector_size(kWidth * sizeof(Lane))));
constexpr Lane kLowest = INT16_MIN;
constexpr Lane kHighest = INT16_MAX;

inline Lanes Load(const Lane* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(Lane* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
inline Lanes Broadcast(Lane x) { return Lanes{} + x; }
inline Lanes Min(Lanes a, Lanes b) { return a < b ? a : b; }
inline Lanes Max(Lanes a, Lanes b) { return a < b ? b : a; }
inline bool Any(Lanes mask) {
  for (int k = 0; k < kWidth; ++k)
    if (mask[k] != 0) return true;
  return false;
}

// The lanes moved towards the last lane (Up) or the first (Down) by 1, 2 or 4 places,
// zeros shifted in: one instruction each.
inline Lanes Up1(Lanes v) { return __builtin_shufflevector(Lanes{}, v, 7, 8, 9, 10, 11, 12, 13, 14); }
inline Lanes Up2(Lanes v) { return __builtin_shufflevector(Lanes{}, v, 6, 7, 8, 9, 10, 11, 12, 13); }
inline Lanes Up4(Lanes v) { return __builtin_shufflevector(Lanes{}, v, 4, 5, 6, 7, 8, 9, 10, 11); }
inline Lanes Down1(Lanes v) { return __builtin_shufflevector(v, Lanes{}, 1, 2, 3, 4, 5, 6, 7, 8); }
inline Lanes Down2(Lanes v) { return __builtin_shufflevector(v, Lanes{}, 2, 3, 4, 5, 6, 7, 8, 9); }
inline Lanes Down4(Lanes v) { return __builtin_shufflevector(v, Lanes{}, 4, 5, 6, 7, 8, 9, 10, 11); }

// The running maximum of the lanes from the first lane on, and the running minimum
// from the last lane back; the lanes shifted in are set to the lowest (highest) place.
inline Lanes RisingMaximum(Lanes v) {
  constexpr Lane low = kLowest;
  v = Max(v, Up1(v) | Lanes{low, 0, 0, 0, 0, 0, 0, 0});
  v = Max(v, Up2(v) | Lanes{low, low, 0, 0, 0, 0, 0, 0});
  v = Max(v, Up4(v) | Lanes{low, low, low, low, 0, 0, 0, 0});
  return v;
}
inline Lanes FallingMinimum(Lanes v) {
  constexpr Lane high = kHighest;
  v = Min(v, Down1(v) | Lanes{0, 0, 0, 0, 0, 0, 0, high});
  v = Min(v, Down2(v) | Lanes{0, 0, 0, 0, 0, 0, high, high});
  v = Min(v, Down4(v) | Lanes{0, 0, 0, 0, high, high, high, high});
  return v;
}
inline Lanes LastLaneEverywhere(Lanes v) { return __builtin_shufflevector(v, v, 7, 7, 7, 7, 7, 7, 7, 7); }
inline Lanes FirstLaneEverywhere(Lanes v) { return __builtin_shufflevector(v, v, 0, 0, 0, 0, 0, 0, 0, 0); }

// The order the exchange steps compare elements by, as classes 0, 1, ... (equal
// elements share one).
std::vector<int> OrderClasses(int n, std::vector<int>& byOrder) {
  const bool stable = StableComparing();
  const auto before = [stable](int a, int b) {
    const TSortElement& x = Elements[std::size_t(a)];
    const TSortElement& y = Elements[std::size_t(b)];
    if (x.Key != y.Key) return x.Key < y.Key;
    return stable && x.StartPos < y.StartPos;
  };
  byOrder.resize(std::size_t(n));
  std::iota(byOrder.begin(), byOrder.end(), 0);
  std::stable_sort(byOrder.begin(), byOrder.end(), before);
  std::vector<int> cls(static_cast<std::size_t>(n));
  int c = 0;
  for (int q = 0; q < n; ++q) {
    if (q > 0 && before(byOrder[std::size_t(q - 1)], byOrder[std::size_t(q)])) ++c;
    cls[std::size_t(byOrder[std::size_t(q)])] = c;
  }
  return cls;
}

// The distinct places of the elements (class, then position) as lanes; byPlace[r] is
// the element at place r.
std::vector<Lane> DistinctPlaces(int n, std::vector<int>& byPlace) {
  OrderClasses(n, byPlace);  // a stable order: ties by position
  std::vector<Lane> lanes(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) lanes[std::size_t(byPlace[std::size_t(r)])] = Lane(r - kLaneBias);
  return lanes;
}

// Moves the elements so that position p holds the element with the place lanes[p].
void PlaceByLanes(const std::vector<Lane>& lanes, const std::vector<int>& byPlace) {
  const std::vector<TSortElement> before(Elements.begin(), Elements.begin() + std::ptrdiff_t(lanes.size()));
  for (std::size_t p = 0; p < lanes.size(); ++p) {
    const int place = int(lanes[p]) + kLaneBias;
    Elements[p] = before[std::size_t(byPlace[std::size_t(place)])];
  }
}

// Comparators (low[i], high[i]) for i = 0 .. count-1 on two arrays; true when one
// exchanged.
bool ExchangeSideBySide(Lane* low, Lane* high, int count) {
  Lanes exchanged{};
  int i = 0;
  for (; i + kWidth <= count; i += kWidth) {
    const Lanes a = Load(low + i), b = Load(high + i);
    exchanged |= a > b;
    Store(low + i, Min(a, b));
    Store(high + i, Max(a, b));
  }
  bool any = Any(exchanged);
  for (; i < count; ++i) {
    const Lane a = low[i], b = high[i];
    any |= a > b;
    low[i] = std::min(a, b);
    high[i] = std::max(a, b);
  }
  return any;
}

// One pass of exchange steps (j, j + 1), j = first .. last - 1, on distinct places: the
// running maximum is carried up and every other place moves down by one.
void RisingPass(Lane* v, int first, int last) {
  if (first >= last) return;
  Lanes carried = Broadcast(kLowest);  // the maximum of v[first .. j - 1]
  int j = first;
  for (; j + kWidth <= last; j += kWidth) {
    // The chunk's own running maximum does not wait for the one carried into it.
    const Lanes here = Max(RisingMaximum(Load(v + j)), carried);
    Store(v + j, Min(here, Load(v + j + 1)));
    carried = LastLaneEverywhere(here);
  }
  Lane held = std::max(carried[0], v[j]);
  for (; j < last; ++j) {
    const Lane next = v[j + 1];
    v[j] = std::min(held, next);
    held = std::max(held, next);
  }
  v[last] = held;
}

// One pass of exchange steps (j - 1, j), j = last down to first + 1, on distinct places:
// the running minimum is carried down and every other place moves up by one.
void FallingPass(Lane* v, int first, int last) {
  if (first >= last) return;
  Lanes carried = Broadcast(kHighest);  // the minimum of v[j + 1 .. last]
  int j = last;  // the chunk covers j - kWidth + 1 .. j
  for (; j - kWidth + 1 >= first + 1; j -= kWidth) {
    const Lanes here = Min(FallingMinimum(Load(v + j - kWidth + 1)), carried);
    Store(v + j - kWidth + 1, Max(here, Load(v + j - kWidth)));
    carried = FirstLaneEverywhere(here);
  }
  Lane held = std::min(carried[0], v[j]);
  for (; j > first; --j) {
    const Lane previous = v[j - 1];
    v[j] = std::max(held, previous);
    held = std::min(held, previous);
  }
  v[first] = held;
}

// The comparators (i - half, i), i = l + half .. h, in this order, on places with ties
// and the element indices beside them. With an odd length the middle place is in the
// first and the last comparator; eight at a time keeps that order once half >= 8.
void Halving(Lane* v, Lane* id, int l, int h, int half) {
  const int count = h - l - half + 1;
  Lane* low = v + l;
  Lane* high = v + l + half;
  Lane* lowId = id + l;
  Lane* highId = id + l + half;
  int t = 0;
  if (half >= kWidth) {
    for (; t + kWidth <= count; t += kWidth) {
      const Lanes a = Load(low + t), b = Load(high + t);
      const Lanes ia = Load(lowId + t), ib = Load(highId + t);
      const Lanes flip = (ia ^ ib) & (a > b);
      Store(low + t, Min(a, b));
      Store(high + t, Max(a, b));
      Store(lowId + t, ia ^ flip);
      Store(highId + t, ib ^ flip);
    }
  }
  for (; t < count; ++t) {
    if (low[t] > high[t]) {
      std::swap(low[t], high[t]);
      std::swap(lowId[t], highId[t]);
    }
  }
}

}  // namespace

void OddEvenRoundsAtOnce(int n, int rounds) {
  if (n < 2 || rounds <= 0) return;
  std::vector<int> byPlace;
  std::vector<Lane> places = DistinctPlaces(n, byPlace);
  // Even and odd positions apart: pair (2i, 2i + 1) is (even[i], odd[i]), pair
  // (2i + 1, 2i + 2) is (odd[i], even[i + 1]).
  const int evens = (n + 1) / 2, odds = n / 2;
  std::vector<Lane> even(std::size_t(evens) + 1), odd(std::size_t(odds) + 1);
  const auto at = [&](int p) -> Lane& {
    return p % 2 == 0 ? even[std::size_t(p / 2)] : odd[std::size_t(p / 2)];
  };
  for (int p = 0; p < n; ++p) at(p) = places[std::size_t(p)];
  for (int round = 0; round < rounds; ++round) {
    const bool first = ExchangeSideBySide(even.data(), odd.data(), odds);
    const bool second = ExchangeSideBySide(odd.data(), even.data() + 1, evens - 1);
    if (!first && !second) break;
  }
  for (int p = 0; p < n; ++p) places[std::size_t(p)] = at(p);
  PlaceByLanes(places, byPlace);
}

void ShakerRoundsAtOnce(int n, int rounds) {
  if (n < 2 || rounds <= 0) return;
  std::vector<int> byPlace;
  std::vector<Lane> places = DistinctPlaces(n, byPlace);
  Lane* v = places.data();
  const auto final = [&](int p) { return int(v[p]) + kLaneBias == p; };
  // The places are 0 .. n-1, so a run of positions at either end that hold their own
  // place holds the smallest (largest) elements in order: no later step exchanges
  // there, and the passes leave them out. A round that only meets such positions is
  // one whose steps exchange nothing, which ends the rounds.
  const int last = n - 1;
  int lo = 0, hi = last;
  for (int o = 1; o <= rounds; ++o) {
    while (lo < hi && final(lo)) ++lo;
    while (hi > lo && final(hi)) --hi;
    if (lo >= hi) break;
    RisingPass(v, lo, std::min(last - o + 1, hi));
    while (hi > lo && final(hi)) --hi;
    FallingPass(v, std::max(o - 1, lo), hi);
  }
  PlaceByLanes(places, byPlace);
}

void PartitsortRoundsAtOnce(int n, int rounds) {
  if (n < 2 || rounds <= 0) return;
  std::vector<int> byOrder;
  const std::vector<int> cls = OrderClasses(n, byOrder);
  std::vector<Lane> v(std::size_t(n) + kWidth), id(std::size_t(n) + kWidth);
  for (int p = 0; p < n; ++p) {
    v[std::size_t(p)] = Lane(cls[std::size_t(p)] - kLaneBias);
    id[std::size_t(p)] = Lane(p - kLaneBias);
  }
  const int last = n - 1;
  const auto halve = [&](int l, int h) {
    const int half = (h - l + 1) / 2;
    if (half > 0) Halving(v.data(), id.data(), l, h, half);
    return half;
  };
  for (int k = 0; k < rounds && k < last - k; ++k) {
    const int lo = k, hi = last - k;
    const int m = hi - halve(lo, hi);
    // The lower half's minimum to lo: halvings towards the front.
    for (int h = m;;) {
      const int half = halve(lo, h);
      if (!(lo < h - half)) break;
      h -= half;
    }
    // The upper half's maximum to hi: halvings towards the back.
    for (int l = m + 1;;) {
      const int half = halve(l, hi);
      if (!(hi - half + 1 < hi)) break;
      l = hi - half + 1;
    }
  }
  std::vector<int> byIndex(static_cast<std::size_t>(n));
  std::iota(byIndex.begin(), byIndex.end(), 0);
  id.resize(std::size_t(n));
  PlaceByLanes(id, byIndex);
}

}  // namespace ord
