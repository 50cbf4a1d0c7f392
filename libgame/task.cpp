/*
 * Implements the task pool declared in task.h. A list's block holds maxNumTask + 2 slots: slot 0
 * heads the live ring, slot 1 heads the free chain, and SlotOf numbers the rest from 0. A task
 * passes through operator new (Allocate pops and zero-fills a slot), the constructor (links it
 * into the ring), the destructor (unlinks it and ends the slot) and operator delete (Release
 * pushes the slot back on the free chain). Every list sits on a static chain, so Owning and a
 * dying list can search the others.
 */
#include "libgame/task.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if !defined(NDEBUG) || defined(VURNA_ASSERTS)
#define TASK_ASSERT(cond, text) \
  do {                          \
    if (!(cond)) TaskAssertFailed(text, __LINE__); \
  } while (0)

namespace {
[[noreturn]] void TaskAssertFailed(const char* text, int line) {
  std::fprintf(stderr, "Assertion failed: %s, module libgame/task.cpp, line %d\n", text, line);
  std::fflush(stderr);
  std::abort();
}
}  // namespace
#else
#define TASK_ASSERT(cond, text) static_cast<void>(sizeof(cond))
#endif

// Links the task just before the ring head, that is at the tail, so a walk from the head meets
// tasks in creation order; list must not be null.
CTask::CTask(CTaskList* list) : TaskList(list), PrevTask(list->ActiveTask->PrevTask), NextTask(list->ActiveTask) {
  PrevTask->NextTask = this;
  list->ActiveTask->PrevTask = this;
}

CTask::~CTask() {
  PrevTask->NextTask = NextTask;
  NextTask->PrevTask = PrevTask;
  // Ended here rather than at the release, so that no handle sees a destroyed task alive whatever the
  // family's operator delete does.
  if (TaskList->HoldsAddress(this)) TaskList->EndOccupant(TaskList->SlotOf(this));
}

// Kept out of line: the zero-fill happens before the constructor starts, where the compiler may treat
// earlier stores to the object as dead; it must not see them together.
[[gnu::noinline]] void* CTask::operator new(std::size_t t, CTaskList* task_list) noexcept {
  return task_list->Allocate(t);
}

// The language calls this placement form only when a constructor throws inside new (list) T, so
// the slot goes back although no task was built.
void CTask::operator delete(void* p, CTaskList* task_list) noexcept { task_list->Release(p); }

void CTask::operator delete(void* p) noexcept {
  if (!p) return;
  CTaskList* list = CTaskList::Owning(p);
  TASK_ASSERT(list, "task deleted outside every task list");
  if (list) list->Release(p);
}

void CTask::SetResult(const CTaskResult& result) { TaskList->Result[TaskList->SlotOf(this)] = result; }

void CTaskList::BlockDeleter::operator()(std::byte* p) const {
  ::operator delete(p, std::align_val_t{TaskSlotAlign});
}

// MaxTaskSize is declared, and so initialised, before Block, whose size it gives. Where
// TaskSlotAlign is 16, maxTaskSize 100 becomes 112. The trailing () zero the per-slot arrays.
CTaskList::CTaskList(uint32_t maxTaskSize, int32_t maxNumTask)
    : MaxTaskSize(uint32_t(TaskSlotSize(std::max<std::size_t>(maxTaskSize, sizeof(CTask))))),
      MaxNumTask(maxNumTask),
      NumFreeTask(maxNumTask),
      Block(static_cast<std::byte*>(
          ::operator new(std::size_t(MaxTaskSize) * std::size_t(maxNumTask + 2), std::align_val_t{TaskSlotAlign}))),
      Generation(new uint32_t[std::size_t(maxNumTask)]()),
      Result(new CTaskResult[std::size_t(maxNumTask)]()),
      Watchers(new CTaskWatch*[std::size_t(maxNumTask)]()),
      Ended(new uint8_t[std::size_t(maxNumTask)]()) {
  ActiveTask = ::new (SlotAddress(0)) CTask(CTask::SentinelTag{});
  FreeTask = ::new (SlotAddress(1)) CTask(CTask::SentinelTag{});
  // The first allocations take the slots in ascending order.
  CTask* last = FreeTask;
  // With maxNumTask 3 the chain runs FreeTask, block slots 2, 3, 4 and back to FreeTask; the first
  // Allocate returns block slot 2, index 0.
  for (int32_t i = 2; i < maxNumTask + 2; ++i) {
    CTask* slot = ::new (SlotAddress(i)) CTask(CTask::SentinelTag{});
    last->NextTask = slot;
    last = slot;
  }
  last->NextTask = FreeTask;

  NextList = FirstList;
  if (FirstList) FirstList->PrevList = this;
  FirstList = this;
}

CTaskList* CTaskList::FirstList = nullptr;

// A watch living inside a task of this list may be waiting on a slot of another list; it is
// unhooked there before this block is freed, or that list's watch chain would reach freed memory.
CTaskList::~CTaskList() {
  for (CTaskList* other = FirstList; other; other = other->NextList) {
    if (other == this) continue;
    for (int32_t i = 0; i < other->MaxNumTask; ++i) {
      for (CTaskWatch* w = other->Watchers[i]; w;) {
        CTaskWatch* next = w->NextWatch;
        if (HoldsAddress(w)) w->Unwatch();
        w = next;
      }
    }
  }
  for (int32_t i = 0; i < MaxNumTask; ++i) LetGoWatches(i);

  if (PrevList) {
    PrevList->NextList = NextList;
  } else {
    FirstList = NextList;
  }
  if (NextList) NextList->PrevList = PrevList;
}

CTaskList* CTaskList::Owning(const void* p) {
  for (CTaskList* list = FirstList; list; list = list->NextList) {
    if (list->HoldsAddress(p)) return list;
  }
  return nullptr;
}

// A generation bump, say from 4 to 5, makes every handle taken at 4 return null; Ended keeps
// Release from bumping it again.
void CTaskList::EndOccupant(int32_t index) {
  Generation[index] += 1;
  Ended[index] = 1;
  LetGoWatches(index);
}

void CTaskList::LetGoWatches(int32_t index) {
  for (CTaskWatch* w = Watchers[index]; w;) {
    CTaskWatch* next = w->NextWatch;
    w->Result = Result[index];
    w->Handle = CTaskHandle();
    w->PrevWatch = w->NextWatch = nullptr;
    w = next;
  }
  Watchers[index] = nullptr;
}

void* CTaskList::Allocate(std::size_t t) {
  TASK_ASSERT(t <= MaxTaskSize, "t<=(size_t)task_list->MaxTaskSize");
  // Without the assertion an oversized object would overrun its slot: it is not created.
  if (t > MaxTaskSize) return nullptr;
  // The count guards the end of the chain, so FreeTask itself is never handed out.
  if (NumFreeTask < 1) return nullptr;
  CTask* slot = FreeTask->NextTask;
  FreeTask->NextTask = slot->NextTask;
  NumFreeTask -= 1;
  const int32_t index = SlotOf(slot);
  Result[index] = CTaskResult();
  Ended[index] = 0;
  // Nothing of the previous occupant is seen by the new one.
  std::memset(static_cast<void*>(slot), 0, t);
  return slot;
}

// A slot released before its destructor ran (the constructor threw) is ended here, so its
// generation still moves on; the slot then goes to the front of the free chain and is reused
// first.
void CTaskList::Release(void* p) {
  const int32_t index = SlotOf(p);
  if (!Ended[index]) EndOccupant(index);

  CTask* slot = ::new (p) CTask(CTask::SentinelTag{});
  slot->NextTask = FreeTask->NextTask;
  FreeTask->NextTask = slot;
  NumFreeTask += 1;
  TASK_ASSERT(NumFreeTask <= MaxNumTask, "task_list->NumFreeTask<=task_list->MaxNumTask");
}

// Remove deletes through the virtual destructor, which picks the dynamic class's operator delete;
// tasks created by destructors during the walk join the tail and are deleted too.
void CTaskList::DeleteAll() {
  CTaskIterator it(this);
  while (it.HasNext()) {
    it.Next();
    it.Remove();
  }
}

CTaskHandle::CTaskHandle(CTask* task) {
  if (!task) return;
  Task = task;
  List = task->GetTaskList();
  Slot = List->SlotOf(task);
  Generation = List->Generation[Slot];
}

void CTaskWatch::Watch(CTask* task) {
  Unwatch();
  Result = CTaskResult();
  Handle = CTaskHandle(task);
  if (!task) return;
  CTaskWatch*& head = Handle.List->Watchers[Handle.Slot];
  NextWatch = head;
  if (head) head->PrevWatch = this;
  head = this;
}

void CTaskWatch::Unwatch() {
  // The list unlinks every watch of a slot when the slot is released, so only a live one is linked.
  if (!Handle.IsAlive()) return;
  if (PrevWatch) {
    PrevWatch->NextWatch = NextWatch;
  } else {
    Handle.List->Watchers[Handle.Slot] = NextWatch;
  }
  if (NextWatch) NextWatch->PrevWatch = PrevWatch;
  PrevWatch = NextWatch = nullptr;
  Handle = CTaskHandle();
}

// While the task lives the list's slot is read, so each SetResult shows at once; afterwards the
// copy LetGoWatches made.
const CTaskResult& CTaskWatch::GetResult() const {
  return Handle.IsAlive() ? Handle.List->Result[Handle.Slot] : Result;
}
