#pragma once
// The emulated stacks with which the algorithms replace recursion. A growable array
// with the push/pop order rules of frames: PopN after PushN(x1..xN) gives back x1..xN.
// Destruction is the object's own end of life; the destroy flags of IsEmpty and
// Clear are kept for the callers' shape and change nothing else.

#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace ord {

template <typename Value>
class BasicStackemulator {
 public:
  // An empty stack with `count` zeros pushed (the bottom frame).
  explicit BasicStackemulator(int count = 0) : values_(std::size_t(count), Value{0}) {}

  void Push(Value v) { values_.push_back(v); }
  Value Pop() {
    assert(!values_.empty());
    Value v = values_.back();
    values_.pop_back();
    return v;
  }
  Value Peek() const {
    assert(!values_.empty());
    return values_.back();
  }
  Value PeekSecond() const {
    assert(values_.size() >= 2);
    return values_[values_.size() - 2];
  }
  bool IsEmpty(bool destroyIfEmpty = false) const {
    (void)destroyIfEmpty;
    return values_.empty();
  }
  bool Clear(bool destroy = false) {
    values_.clear();
    return IsEmpty(destroy);
  }
  // Pops count entries; guarded: only while the stack is not empty.
  void Drop(int count, bool guarded) {
    for (int k = 0; k < count; ++k) {
      if (guarded && values_.empty()) return;
      Pop();
    }
  }
  std::size_t Size() const { return values_.size(); }

  void Push2(Value a, Value b) { Push(a); Push(b); }
  void Push3(Value a, Value b, Value c) { Push2(a, b); Push(c); }
  void Push4(Value a, Value b, Value c, Value d) { Push3(a, b, c); Push(d); }
  void Push5(Value a, Value b, Value c, Value d, Value e) { Push4(a, b, c, d); Push(e); }
  void Push6(Value a, Value b, Value c, Value d, Value e, Value f) { Push5(a, b, c, d, e); Push(f); }
  void Push7(Value a, Value b, Value c, Value d, Value e, Value f, Value g) {
    Push6(a, b, c, d, e, f);
    Push(g);
  }
  void Push9(Value a, Value b, Value c, Value d, Value e, Value f, Value g, Value h, Value i) {
    Push7(a, b, c, d, e, f, g);
    Push(h);
    Push(i);
  }
  void Pop2(Value& a, Value& b) { b = Pop(); a = Pop(); }
  void Pop3(Value& a, Value& b, Value& c) { c = Pop(); Pop2(a, b); }
  void Pop4(Value& a, Value& b, Value& c, Value& d) { d = Pop(); Pop3(a, b, c); }
  void Pop5(Value& a, Value& b, Value& c, Value& d, Value& e) { e = Pop(); Pop4(a, b, c, d); }
  void Pop6(Value& a, Value& b, Value& c, Value& d, Value& e, Value& f) { f = Pop(); Pop5(a, b, c, d, e); }
  void Pop7(Value& a, Value& b, Value& c, Value& d, Value& e, Value& f, Value& g) {
    g = Pop();
    Pop6(a, b, c, d, e, f);
  }
  void Pop9(Value& a, Value& b, Value& c, Value& d, Value& e, Value& f, Value& g, Value& h,
            Value& i) {
    i = Pop();
    h = Pop();
    Pop7(a, b, c, d, e, f, g);
  }

 private:
  std::vector<Value> values_;
};

// 16-bit values: indices, counts, state codes.
using TStackemulator = BasicStackemulator<Word>;
// 32-bit signed values.
using PStackemulator = BasicStackemulator<std::int32_t>;

// A stack of whole element records.
class TPile {
 public:
  void Push(const TSortElement& r) { records_.push_back(r); }
  void Pop(TSortElement& out) {
    assert(!records_.empty());
    out = records_.back();
    records_.pop_back();
  }
  void Peek(TSortElement& out) const {
    assert(!records_.empty());
    out = records_.back();
  }
  bool IsEmpty(bool destroyIfEmpty = false) const {
    (void)destroyIfEmpty;
    return records_.empty();
  }
  std::size_t Size() const { return records_.size(); }

 private:
  std::vector<TSortElement> records_;
};

}  // namespace ord
