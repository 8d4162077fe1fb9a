// Smoothsorts: the unsorted part is a forest of Leonardo heaps, tree sizes Leonardo
// numbers decreasing from left to right, each root at the right end of its tree.
// Entry 237 keeps the forest in integers (b, c, p), entry 238 in a bit vector of tree
// orders, entry 239 in objects that carry the tree sizes. Also the family's table.

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/smooth/smoothsorts.h"

namespace ord {

namespace {

// ---------------------------------------------------------------------------------
// Entry 237 and the pre-sorting form.

// b and c are consecutive Leonardo numbers; c is -1 below L(0) = 1.
void Up(int& b, int& c) {
  const int next = b + c + 1;
  c = b;
  b = next;
}
void Down(int& b, int& c) {
  const int next = c;
  c = b - c - 1;
  b = next;
}

// The sift, trinkle and semitrinkle of one Smoothsort call. Positions are ints; a
// tree of size b rooted at r covers r - b + 1 .. r.
class FirstFormulation {
 public:
  explicit FirstFormulation(bool visual) : visual_(visual) {}

  // Sinks the root at r1 of a tree of size b1 (c1 the next smaller size) into it.
  // The root travels by exchanges, which therefore ignore "option. tauschen": the
  // held copy is written back where the root ends.
  void Sift(int r1, int b1, int c1) {
    TSortElement held;
    ReadElement(Word(r1), held);
    const int start = r1;
    while (b1 >= 3) {
      int r2 = r1 - b1 + c1;
      if (Greater(Word(r1 - 1), Word(r2))) {
        r2 = r1 - 1;
        Down(b1, c1);
      }
      if (KeyLessEqual(Elements[r2].Key, held.Key)) break;
      SwapElementsAlways(Word(r1), Word(r2), visual_);
      r1 = r2;
      Down(b1, c1);
    }
    if (r1 != start) WriteBack(r1, held);
  }

  // Carries the root at r1 leftwards along the roots of the trees described by p1
  // (bit 0 the tree at r1) while a left root is above it and above its children,
  // then sifts it into the tree where it stops. The root is held outside the array
  // meanwhile and always written back before returning.
  void Trinkle(int r1, std::uint32_t p1, int b1, int c1) {
    TSortElement held;
    ReadElement(Word(r1), held);
    const int start = r1;
    while (p1 > 0) {
      while (p1 % 2 == 0) {
        p1 /= 2;
        Up(b1, c1);
      }
      const int r3 = r1 - b1;
      if (p1 == 1 || RecordLessEqualStable(Elements[r3], held)) break;
      --p1;
      if (b1 == 1) {
        Move(r1, r3);
        r1 = r3;
      } else {
        int r2 = r1 - b1 + c1;
        if (Greater(Word(r1 - 1), Word(r2))) {
          r2 = r1 - 1;
          Down(b1, c1);
          p1 *= 2;
        }
        if (LessEqualStable(Word(r2), Word(r3))) {
          Move(r1, r3);
          r1 = r3;
        } else {
          Move(r1, r2);
          r1 = r2;
          Down(b1, c1);
          p1 = 0;
        }
      }
    }
    if (r1 != start) WriteBack(r1, held);
    Sift(r1, b1, c1);
  }

  // Orders the root at r against the root of the tree c places to its left and
  // trinkles that one on when they were exchanged.
  void SemiTrinkle(int r, std::uint32_t p, int b, int c) {
    const int r1 = r - c;
    if (CompareExchange(Word(r1), Word(r), kAscending, visual_)) Trinkle(r1, p, b, c);
  }

 private:
  // MoveElement(d, s); silently only the key.
  void Move(int d, int s) {
    if (visual_)
      MoveElement(Word(d), Word(s));
    else
      Elements[d].Key = Elements[s].Key;
  }
  // WriteElement(d, held); silently only the key.
  void WriteBack(int d, const TSortElement& held) {
    if (visual_)
      WriteElement(Word(d), held);
    else
      Elements[d].Key = held.Key;
  }

  bool visual_;
};

// ---------------------------------------------------------------------------------
// Entry 238: the forest as a bit vector of tree orders.

// Bit k of TreeBits: the forest holds a tree of order SmallestOrder + k; bit 0 is the
// rightmost tree. An empty forest has TreeBits = 0.
struct LeonardoShape {
  std::uint32_t TreeBits = 0;
  Word SmallestOrder = 0;
};

int Leonardo(int order) {
  assert(order >= 0 && order < kLeonardoCount);
  return LeonardoNumbers[order];
}

// Drops the rightmost tree from the description until the next tree is bit 0.
void ShiftToNextTree(LeonardoShape& shape) {
  do {
    shape.TreeBits >>= 1;
    ++shape.SmallestOrder;
  } while ((shape.TreeBits & 1) == 0);
}

// Root of the first (larger) subtree of a tree of this order, order >= 2; the second
// subtree's root is root - 1.
int FirstChild238(int root, int order) { return root - 1 - Leonardo(order - 2); }

// The larger of the two children; equal keys give the second.
int LargerChild238(int root, int order) {
  const int first = FirstChild238(root, order);
  const int second = root - 1;
  return Greater(Word(first), Word(second)) ? first : second;
}

// CompareExchange(root, child, kDescending, kInteractive) for a child that stands left
// of its root: exchanges when the root is ordered before or at the child, so equal
// keys are exchanged too. The exchange names the pair in position order, so that
// "option. tauschen" tests the order it makes; true when it was called.
bool ExchangeRootBelowChild(int root, int child) {
  PumpMessages();
  const bool ordered = StableComparing()
                           ? LessEqualStable(Word(root), Word(child))
                           : KeyLessEqual(Elements[root].Key, Elements[child].Key);
  if (!ordered) return false;
  SwapElements(Word(child), Word(root), kDraw);
  return true;
}

// Sinks the root at root into its tree of this order.
void Heapify238(int root, int order) {
  while (!Aborted() && order > 1) {
    const int first = FirstChild238(root, order);
    const int second = root - 1;
    int child;
    if (Less(Word(first), Word(second))) {
      child = second;
      order -= 2;
    } else {
      child = first;
      order -= 1;
    }
    if (!ExchangeRootBelowChild(root, child)) return;
    root = child;
  }
}

// Carries the root of the tree ending at end - 1 leftwards past the roots that are not
// above it and its larger child, then sinks it into the tree where it stops. Works on
// a copy of the shape. Each exchange places the largest of the three at pos.
void Rectify238(int begin, int end, LeonardoShape shape) {
  int pos = end - 1;
  int lastOrder = 0;
  while (!Aborted()) {
    lastOrder = shape.SmallestOrder;
    if (pos - begin == Leonardo(lastOrder) - 1) break;  // the leftmost tree
    int toCompare = pos;
    if (shape.SmallestOrder > 1) {
      const int larger = LargerChild238(pos, shape.SmallestOrder);
      if (Less(Word(pos), Word(larger))) toCompare = larger;
    }
    const int prior = pos - Leonardo(shape.SmallestOrder);  // root of the tree to the left
    if (Greater(Word(toCompare), Word(prior))) break;
    SwapElementsAlways(Word(pos), Word(prior), kDraw);
    pos = prior;
    ShiftToNextTree(shape);
  }
  Heapify238(pos, lastOrder);
}

// Takes the element at pos into the forest; heapEnd = n. A tree that will not grow any
// more is placed among the roots, any other is only sunk.
void Add238(int begin, int pos, int heapEnd, LeonardoShape& shape) {
  if ((shape.TreeBits & 1) == 0) {
    shape.TreeBits |= 1;
    shape.SmallestOrder = 1;
  } else if ((shape.TreeBits & 3) == 3) {
    shape.TreeBits = (shape.TreeBits >> 2) | 1;
    shape.SmallestOrder = Word(shape.SmallestOrder + 2);
  } else if (shape.SmallestOrder == 1) {
    shape.TreeBits = (shape.TreeBits << 1) | 1;
    shape.SmallestOrder = 0;
  } else {
    assert(shape.SmallestOrder >= 2);  // an order-0 tree always has its order-1 neighbour
    shape.TreeBits = (shape.TreeBits << (shape.SmallestOrder - 1)) | 1;
    shape.SmallestOrder = 1;
  }
  bool final;
  switch (shape.SmallestOrder) {
    case 0: final = pos + 1 == heapEnd; break;
    case 1: final = pos + 1 == heapEnd || (pos + 2 == heapEnd && (shape.TreeBits & 2) == 0); break;
    default: final = heapEnd - pos - 1 <= Leonardo(shape.SmallestOrder - 1); break;
  }
  if (final)
    Rectify238(begin, pos + 1, shape);
  else
    Heapify238(pos, shape.SmallestOrder);
}

// Takes the root at pos off the forest and places the two subtrees it leaves.
void Remove238(int begin, int pos, LeonardoShape& shape) {
  if (shape.SmallestOrder <= 1) {
    do {
      shape.TreeBits >>= 1;
      ++shape.SmallestOrder;
    } while (shape.TreeBits != 0 && (shape.TreeBits & 1) == 0);
    return;
  }
  const int order = shape.SmallestOrder;
  shape.TreeBits = ((shape.TreeBits & ~std::uint32_t{1}) << 2) | 3;
  shape.SmallestOrder = Word(order - 2);
  const int first = FirstChild238(pos, order);
  LeonardoShape allButLast = shape;
  ++allButLast.SmallestOrder;
  allButLast.TreeBits >>= 1;
  Rectify238(begin, first + 1, allButLast);
  Rectify238(begin, pos, shape);  // the second subtree, rooted at pos - 1
}

// ---------------------------------------------------------------------------------
// Entry 239: the forest in objects that carry the tree sizes.

// Two consecutive Leonardo numbers; c becomes -1 below L(0).
class TLeonardo {
 public:
  Word b = 1;
  std::int32_t c = 1;
  void Up() {
    const int next = b + c + 1;
    assert(next <= kMaxElements);
    c = b;
    b = Word(next);
  }
  void Down() {
    assert(c >= 0);
    const int next = c;
    c = b - c - 1;
    b = Word(next);
  }
};

// The forest: the pair's b is the size of the rightmost tree; bit k (k >= 1) of the
// set is set when a tree of size up^k(b) stands somewhere to the left. Bit 0 is clear
// between operations. Copies are independent.
class TSequence {
 public:
  const TLeonardo& Pair() const { return pair_; }
  Word Size() const { return pair_.b; }
  bool SecondBit() const { return (bits_ & 2) != 0; }
  void Up() {
    pair_.Up();
    bits_ >>= 1;
  }
  void Down() {
    pair_.Down();
    bits_ <<= 1;
  }
  // A new tree of size 1 to the right.
  void Append() {
    SetBit0();
    do Down();
    while (pair_.b > 1);
  }
  // Describes the forest left of the rightmost tree.
  void RemoveLast() {
    while (bits_ != 0 && (bits_ & 2) == 0) Up();
    Up();
    ClearBit0();
  }
  void SetBit0() { bits_ |= 1; }
  void ClearBit0() { bits_ &= ~std::uint32_t{1}; }

 private:
  TLeonardo pair_;
  std::uint32_t bits_ = 0;
};

// The larger child of the root at r of a tree described by pair (b >= 3); pair comes
// back describing the child's tree. Equal keys give the first child.
int LargerChild239(int r, TLeonardo& pair) {
  const int size = pair.b;
  pair.Down();
  const int first = r - size + pair.b;
  const int second = r - 1;
  if (Greater(Word(second), Word(first))) {
    pair.Down();
    return second;
  }
  return first;
}

// Sinks the root at r into its tree (size pair.b); equal keys are not exchanged.
void Sift239(int r, TLeonardo pair) {
  while (pair.b >= 2) {
    const int child = LargerChild239(r, pair);
    if (!CompareExchange(Word(child), Word(r), kAscending, kInteractive)) return;
    r = child;
  }
}

// Carries the root at r leftwards along the roots while the left root is above it
// and above its larger child, then sinks it into the tree where it stops.
void Trinkle239(int r, const TSequence& seq) {
  const int size = seq.Size();
  const int prev = r - size;  // root of the tree to the left
  if (prev < 0) {
    Sift239(r, seq.Pair());
    return;
  }
  if (size > 1) {
    TLeonardo pair = seq.Pair();
    const int child = LargerChild239(r, pair);
    if (LessEqualStable(Word(prev), Word(child))) {
      if (CompareExchange(Word(child), Word(r), kAscending, kInteractive)) Sift239(child, pair);
      return;
    }
  }
  if (CompareExchange(Word(prev), Word(r), kAscending, kInteractive)) {
    TSequence left = seq;
    left.RemoveLast();
    Trinkle239(prev, left);
  }
}

// Orders the root at r against the root to its left and trinkles that one on when they
// were exchanged.
void SemiTrinkle239(int r, const TSequence& seq) {
  const int prev = r - seq.Size();
  if (prev >= 0 && CompareExchange(Word(prev), Word(r), kAscending, kInteractive)) {
    TSequence left = seq;
    left.RemoveLast();
    Trinkle239(prev, left);
  }
}

}  // namespace

void Smoothsort(Word count, Word stopAt, bool visual) {
  const int n = ColumnCount();
  FirstFormulation forest(visual);
  int q = 1, r = 0;
  std::uint32_t p = 1;  // bit string of the tree sizes, bit 0 the rightmost tree
  int b = 1, c = 1;
  for (int step = 0; step < count; ++step) {
    const int r1 = r;
    if (p % 8 == 3) {
      forest.Sift(r1, b, c);
      p = (p + 1) / 4;
      Up(b, c);
      Up(b, c);
    } else if (p % 4 == 1) {
      if (q + c < n)
        forest.Sift(r1, b, c);
      else
        forest.Trinkle(r1, p, b, c);
      do {
        Down(b, c);
        p *= 2;
      } while (b != 1);
      p += 1;
    }
    ++q;
    ++r;
    if (Aborted()) return;
  }
  forest.Trinkle(r, p, b, c);
  if (Aborted()) return;
  const int last = std::max<int>(stopAt, 1);
  for (int step = count; step >= last; --step) {
    if (b == 1) {
      --r;
      --p;
      while (p != 0 && p % 2 == 0) {
        p /= 2;
        Up(b, c);
      }
    } else {
      --p;
      r = r - b + c;
      if (p > 0) forest.SemiTrinkle(r, p, b, c);
      Down(b, c);
      p = 2 * p + 1;
      r += c;
      forest.SemiTrinkle(r, p, b, c);
      Down(b, c);
      p = 2 * p + 1;
    }
    if (Aborted()) return;
  }
}

void SmoothsortFirstFormulation() {
  constexpr Word kLastStep = 2;  // the step at q = 1 would only drop a single element
  Smoothsort(Word(ColumnCount() - 1), kLastStep, kDraw);
}

void SmoothsortTreeBits() {
  const int n = ColumnCount();
  LeonardoShape shape;
  for (int i = 0; i < n && !Aborted(); ++i) Add238(0, i, n, shape);
  for (int i = n - 1; i >= 0 && !Aborted(); --i) Remove238(0, i, shape);
}

void SmoothsortSequences() {
  const int n = ColumnCount();
  const int hi = n - 1;
  TSequence seq;  // element 0 is its one tree
  int i = 0;
  while (!Aborted() && i < hi) {
    ++i;
    if (seq.SecondBit()) {
      seq.Up();  // the two rightmost trees and element i become one tree
      seq.Up();
    } else {
      seq.Append();
    }
    // A tree that no later element can join is placed among the roots.
    if (n < std::max(seq.Pair().c, 0) + i + 2)
      Trinkle239(i, seq);
    else
      Sift239(i, seq.Pair());
  }
  while (!Aborted() && i > 1) {
    if (seq.Size() > 1) {
      const int size = seq.Size();
      seq.Down();
      SemiTrinkle239(seq.Size() + i - size, seq);  // root of the first subtree
      seq.SetBit0();
      seq.Down();
      SemiTrinkle239(i - 1, seq);  // root of the second subtree
    } else {
      seq.RemoveLast();
    }
    --i;
  }
}

}  // namespace ord
