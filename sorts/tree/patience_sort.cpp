// Patiencesort out of place (174): every element goes on the first pile whose top is
// greater; then the smallest top of all piles (the earlier pile on ties) is written
// out, again and again. Stable.

#include <memory>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/tree/tree_sorts.h"

namespace ord {

namespace {

struct TPileLink {
  TPile Pile;
  std::unique_ptr<TPileLink> Next;
};

// The piles in the order they were started.
class TPileList {
 public:
  std::unique_ptr<TPileLink> First;
  TPileLink* Last = nullptr;
  TPileLink* Cursor = nullptr;

  ~TPileList() {
    // Unlinks one by one: a long chain of owners must not free itself recursively.
    while (First) First = std::move(First->Next);
  }

  // Puts the record on the first pile whose top key is greater, or on a new last pile.
  void Deal(const TSortElement& record) {
    for (Cursor = First.get(); Cursor != nullptr; Cursor = Cursor->Next.get())
      if (!KeyLessEqual(Top(*Cursor).Key, record.Key)) break;
    if (Cursor == nullptr) {
      auto link = std::make_unique<TPileLink>();
      Cursor = link.get();
      (Last == nullptr ? First : Last->Next) = std::move(link);
      Last = Cursor;
    }
    Cursor->Pile.Push(record);
  }

  bool IsEmpty() const { return First == nullptr; }

  // Takes the smallest top (the earlier pile on ties); with `compare` off, the first
  // pile's top, without comparisons. A pile that becomes empty is removed.
  void TakeSmallest(TSortElement& out, bool compare) {
    TPileLink* before = nullptr;  // the link before the candidate
    TPileLink* candidate = First.get();
    if (compare) {
      for (TPileLink *prev = First.get(), *x = prev->Next.get(); x != nullptr; prev = x, x = x->Next.get()) {
        if (KeyLess(Top(*x).Key, Top(*candidate).Key)) {
          candidate = x;
          before = prev;
        }
      }
    }
    candidate->Pile.Pop(out);
    if (!candidate->Pile.IsEmpty()) return;
    std::unique_ptr<TPileLink>& owner = before == nullptr ? First : before->Next;
    if (Last == candidate) Last = before;
    owner = std::move(candidate->Next);
  }

 private:
  static TSortElement Top(const TPileLink& link) {
    TSortElement top;
    link.Pile.Peek(top);
    return top;
  }
};

}  // namespace

void PatienceSortOutOfPlace() {
  const Word n = ColumnCount();
  TPileList piles;
  TSortElement record;
  for (Word i = 0; i < n; ++i) {
    PumpMessages();  // dealing only compares: let an abort key through
    if (Aborted()) return;  // nothing written yet
    ReadElement(i, record);
    piles.Deal(record);
  }
  // The piles hold copies: an abort before the first write leaves the set as it was;
  // once writing has begun the rest is written pile by pile, without comparisons.
  for (Word k = 0; !piles.IsEmpty(); ++k) {
    const bool writing = k > 0;
    if (!writing && Aborted()) return;
    piles.TakeSmallest(record, !Aborted());
    WriteElement(k, record);
  }
}

}  // namespace ord
