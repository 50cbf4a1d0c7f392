// The task pool: every game object lives in a fixed-size slot of its family's list. A list hands out
// slots from one block allocated once, keeps the live tasks on a ring in creation order, and takes
// released slots back last-in-first-out. A full list yields no object: allocation returns null and the
// constructor never runs.
//
// Slots are reused at once, so nobody may keep a plain pointer to a task across frames. Owners that
// wait for a task to end hold a CTaskHandle (slot and generation; the generation moves on as soon as
// the task is destroyed) or, when they also need what the task leaves behind, a CTaskWatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CTaskList;
class CTaskIterator;
class CTaskHandle;
class CTaskWatch;

// Slots are aligned for any type; a family's slot size is rounded up to this.
inline constexpr std::size_t TaskSlotAlign = alignof(std::max_align_t);

constexpr std::size_t TaskSlotSize(std::size_t bytes) {
  return (bytes + TaskSlotAlign - 1) / TaskSlotAlign * TaskSlotAlign;
}

// For each family class: static_assert(FitsSlot<CMyClass, MyFamilySlotSize>);
template <class T, std::size_t Size>
inline constexpr bool FitsSlot = sizeof(T) <= TaskSlotSize(Size) && alignof(T) <= TaskSlotAlign;

// Declares a family's allocation pair in its base class: every class of the family takes its slot from
// the list `list` names and gives it back there. Both operators come together, so no family can take a
// slot it never returns.
#define TASK_FAMILY_ALLOCATION(list)                                                               \
  static void* operator new(std::size_t size) noexcept { return CTask::operator new(size, (list)); } \
  static void operator delete(void* p) noexcept { CTask::operator delete(p, (list)); }

// What a task leaves for its owner when it ends: a value (a menu's choice, an id) and a point (where
// it ended).
struct CTaskResult {
  int32_t Value = 0;
  float X = 0;
  float Y = 0;
};

class CTask {
 public:
  explicit CTask(CTaskList* list);
  virtual ~CTask();
  CTask(const CTask&) = delete;
  CTask& operator=(const CTask&) = delete;

  // A free slot of the list, zero-filled, or null when the list is full.
  static void* operator new(std::size_t t, CTaskList* task_list) noexcept;
  // Gives the slot back to the list; the next allocation takes it first.
  static void operator delete(void* p, CTaskList* task_list) noexcept;
  // Families release through their own operator (TASK_FAMILY_ALLOCATION). A task deleted without one
  // still gives its slot back to the list whose block holds it; a pointer outside every list fails an
  // assertion in checked builds and is ignored otherwise.
  static void operator delete(void* p) noexcept;

  CTaskList* GetTaskList() const { return TaskList; }
  CTask* GetPrevTask() const { return PrevTask; }
  CTask* GetNextTask() const { return NextTask; }

 protected:
  // Kept by the list with the slot; owners read it through a CTaskWatch, also after the task ended.
  void SetResult(const CTaskResult& result);

 private:
  friend class CTaskList;
  friend class CTaskIterator;

  // The list's ring heads and free slots: only the links are used.
  struct SentinelTag {};
  explicit CTask(SentinelTag) : TaskList(nullptr), PrevTask(this), NextTask(this) {}

  CTaskList* TaskList;
  CTask* PrevTask;
  // Next live task; once the slot is free, the next free slot.
  CTask* NextTask;
};

class CTaskList {
 public:
  // maxTaskSize is rounded up to TaskSlotAlign; maxNumTask is the capacity.
  CTaskList(uint32_t maxTaskSize, int32_t maxNumTask);
  // Gives the block back without running the destructors of the tasks still in it (they may reach
  // for a game that is going away). Watches on them are let go, and watches kept by them on tasks of
  // other lists are unhooked, so lists may go in any order.
  ~CTaskList();
  CTaskList(const CTaskList&) = delete;
  CTaskList& operator=(const CTaskList&) = delete;

  // Deletes every task in creation order.
  void DeleteAll();

  uint32_t GetMaxTaskSize() const { return MaxTaskSize; }
  int32_t GetMaxNumTask() const { return MaxNumTask; }
  int32_t GetNumFreeTask() const { return NumFreeTask; }
  int32_t GetNumTask() const { return MaxNumTask - NumFreeTask; }
  // Head of the ring of live tasks.
  CTask* GetActiveTask() const { return ActiveTask; }

 private:
  friend class CTask;
  friend class CTaskIterator;
  friend class CTaskHandle;
  friend class CTaskWatch;

  struct BlockDeleter {
    void operator()(std::byte* p) const;
  };

  void* Allocate(std::size_t t);
  void Release(void* p);
  // The task in the slot is gone: handles stop seeing it and its watches take its result.
  void EndOccupant(int32_t index);
  // The list whose block holds p, or null.
  static CTaskList* Owning(const void* p);
  // Hands the slot's result to the watches waiting on it and unlinks them.
  void LetGoWatches(int32_t index);
  bool HoldsAddress(const void* p) const {
    const std::byte* b = static_cast<const std::byte*>(p);
    return b >= Block.get() && b < Block.get() + std::size_t(MaxTaskSize) * std::size_t(MaxNumTask + 2);
  }

  // Every list, so that one going away can find the watches that live in its block.
  static CTaskList* FirstList;
  CTaskList* PrevList = nullptr;
  CTaskList* NextList = nullptr;
  std::byte* SlotAddress(int32_t block_slot) const { return Block.get() + std::size_t(block_slot) * MaxTaskSize; }
  // Index of the usable slot that holds p (0 to MaxNumTask - 1).
  int32_t SlotOf(const void* p) const {
    return int32_t((static_cast<const std::byte*>(p) - Block.get()) / MaxTaskSize) - 2;
  }

  CTask* ActiveTask;
  CTask* FreeTask;
  uint32_t MaxTaskSize;
  int32_t MaxNumTask;
  int32_t NumFreeTask;

  std::unique_ptr<std::byte, BlockDeleter> Block;
  // Per usable slot: the generation (moves on when its task is destroyed, and again at the release of a
  // slot whose task never was), the occupant's result and the watches waiting on it.
  std::unique_ptr<uint32_t[]> Generation;
  std::unique_ptr<CTaskResult[]> Result;
  std::unique_ptr<CTaskWatch*[]> Watchers;
  // Per usable slot: its task was destroyed and the slot not yet released.
  std::unique_ptr<uint8_t[]> Ended;
};

// Walks one list in creation order, also reaching tasks created during the walk.
class CTaskIterator {
 public:
  explicit CTaskIterator(CTaskList* list) : TaskList(list), Current(list->ActiveTask) {}

  bool HasNext() const { return Current->NextTask != TaskList->ActiveTask; }
  CTask* Next() {
    Current = Current->NextTask;
    return Current;
  }
  // Deletes the task last returned by Next and steps back, so that the next Next returns the task
  // that followed it.
  void Remove() {
    Current = Current->PrevTask;
    delete Current->NextTask;
  }

 private:
  CTaskList* TaskList;
  CTask* Current;
};

// A task's slot and generation. Get() is the task while it lives and null from its removal on, also
// after its slot was handed to a new task. A handle must not outlive its list.
class CTaskHandle {
 public:
  CTaskHandle() = default;
  // A null task gives a handle that never lives.
  explicit CTaskHandle(CTask* task);

  CTask* Get() const { return Task && List->Generation[Slot] == Generation ? Task : nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

 private:
  friend class CTaskList;
  friend class CTaskWatch;

  CTask* Task = nullptr;
  CTaskList* List = nullptr;
  int32_t Slot = 0;
  uint32_t Generation = 0;
};

template <class T>
class TaskHandle : public CTaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(T* task) : CTaskHandle(task) {}
  T* Get() const { return static_cast<T*>(CTaskHandle::Get()); }
};

// An owner's handle that also receives the task's result when the task ends, so the result stays
// readable however often the slot is reused afterwards. It registers with the slot, so it is neither
// copied nor moved: keep it as a member of the owner.
class CTaskWatch {
 public:
  CTaskWatch() = default;
  explicit CTaskWatch(CTask* task) { Watch(task); }
  ~CTaskWatch() { Unwatch(); }
  CTaskWatch(const CTaskWatch&) = delete;
  CTaskWatch& operator=(const CTaskWatch&) = delete;

  // Waits on task from now on (a null task: nothing to wait on, IsAlive false, empty result).
  void Watch(CTask* task);

  CTask* Get() const { return Handle.Get(); }
  bool IsAlive() const { return Handle.IsAlive(); }
  // The task's result as it stands while the task lives, and as it left it once it ended.
  const CTaskResult& GetResult() const;

 private:
  friend class CTaskList;

  void Unwatch();

  CTaskHandle Handle;
  CTaskResult Result;
  CTaskWatch* PrevWatch = nullptr;
  CTaskWatch* NextWatch = nullptr;
};

template <class T>
class TaskWatch : public CTaskWatch {
 public:
  TaskWatch() = default;
  explicit TaskWatch(T* task) : CTaskWatch(task) {}
  T* Get() const { return static_cast<T*>(CTaskWatch::Get()); }
};
