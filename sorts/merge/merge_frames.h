#pragma once
// The frames of the in-place merges that go on with two smaller merges: three positions
// in the merge's own form on an emulated stack whose bottom frame of zeros ends it.

#include <cassert>

#include "engine/stack_emulator.h"
#include "engine/types.h"

namespace ord {

class MergeFrames {
 public:
  MergeFrames() : stack_(3) {}
  // A frame is ordered and fits the stack's 16-bit words.
  void Push(int a, int b, int c) {
    assert(0 <= a && a <= b && b <= c && c <= 0xFFFF);
    stack_.Push3(Word(a), Word(b), Word(c));
  }
  // The next frame into a, b, c; false when the bottom frame came off (all done).
  bool Pop(int& a, int& b, int& c) {
    Word x = 0, y = 0, z = 0;
    stack_.Pop3(x, y, z);
    a = x;
    b = y;
    c = z;
    return !stack_.IsEmpty();
  }

 private:
  TStackemulator stack_;
};

}  // namespace ord
