/*
 * Checks the fixed-slot task pool. A CTaskList holds a set number of equal slots, and task
 * families place their objects there through class-level new and delete that name the list. Live
 * tasks form a sentinel-headed doubly linked chain in creation order. The TaskPool fixture builds
 * a list with Use and points the CProbe statics at it. Walk drives tasks the way a game frame
 * would, and the log records each Move as +id and each destruction as -id. Later tests cover slot
 * reuse order, zero fill, removal during a walk, DeleteAll, TaskHandle and TaskWatch across slot
 * reuse, shutdown order, and the pool's assertions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libgame/task.h"

namespace {

// A family of test tasks on one list, with hooks for what a task does when it moves.
class CProbe : public CTask {
 public:
  // Static so the class-level new and delete can reach the list; Use must set it before any CProbe
  // is made.
  static CTaskList* List;
  // Where Move and the destructor record ids; TearDown nulls it so destructions after the test
  // write nowhere.
  static std::vector<int>* Log;
  // Counts constructor runs only, so it shows whether a full list really skipped construction.
  static int Constructed;

  // Being noexcept matters: a null return makes the new-expression yield null without running the
  // constructor, which the full-list tests rely on.
  static void* operator new(std::size_t t) noexcept { return CTask::operator new(t, List); }
  static void operator delete(void* p) noexcept { CTask::operator delete(p, List); }

  // Passes List to the base so the task joins the same list its slot came from.
  explicit CProbe(int id) : CTask(List), Id(id) { Constructed += 1; }
  ~CProbe() override {
    if (Log) Log->push_back(-Id);
  }

  // Returns false to be removed.
  bool Move() {
    if (Log) Log->push_back(Id);
    // A task made here joins the list during the walk; the tests expect the same pass to reach it.
    if (Spawn) new CProbe(Spawn);
    // The result is set before Move returns false, so watches can read {Id, Id, -Id} after the
    // task is deleted.
    if (Ends) SetResult({Id, float(Id), float(-Id)});
    return !Ends;
  }

  int Id;
  int Spawn = 0;
  bool Ends = false;
};

CTaskList* CProbe::List = nullptr;
std::vector<int>* CProbe::Log = nullptr;
int CProbe::Constructed = 0;

// Checked at compile time: a CProbe fits a slot of its own size and one of 64 bytes, but not one
// of 16.
static_assert(FitsSlot<CProbe, sizeof(CProbe)>);
static_assert(FitsSlot<CProbe, 64>);
static_assert(!FitsSlot<CProbe, 16>);
// Slot sizes round up: 316 becomes 320, while 2048 stays as it is.
static_assert(TaskSlotSize(316) == 320 && TaskSlotSize(2048) == 2048);

class TaskPool : public ::testing::Test {
 protected:
  // Replaces any earlier list and repoints every CProbe static, restarting the construction count
  // at zero.
  void Use(uint32_t size, int32_t count) {
    list = std::make_unique<CTaskList>(size, count);
    CProbe::List = list.get();
    CProbe::Log = &log;
    CProbe::Constructed = 0;
  }
  void TearDown() override {
    // Tasks left in a list are not destroyed with it; end them here so nothing logs afterwards.
    if (list) list->DeleteAll();
    CProbe::Log = nullptr;
  }

  // The game's per-frame walk: move each task, delete it when its Move returns false.
  void Walk() {
    CTaskIterator it(list.get());
    while (it.HasNext()) {
      // Remove deletes the task that Next just returned; the removal tests expect the walk to go
      // on with its follower.
      if (!static_cast<CProbe*>(it.Next())->Move()) it.Remove();
    }
  }

  // Reads ids in list order without moving anything, so it shows creation order and where spawned
  // tasks joined.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    CTaskIterator it(list.get());
    while (it.HasNext()) ids.push_back(static_cast<CProbe*>(it.Next())->Id);
    return ids;
  }

  // Ids run first, first + 1, and so on; an entry is null once the list is full.
  std::vector<CProbe*> Make(int n, int first = 1) {
    std::vector<CProbe*> made;
    for (int i = 0; i < n; ++i) made.push_back(new CProbe(first + i));
    return made;
  }

  std::unique_ptr<CTaskList> list;
  std::vector<int> log;
};

TEST_F(TaskPool, ListOfNSlotsHoldsExactlyNTasksThenYieldsNothing) {
  for (int32_t n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    // One CProbe per slot, so n tasks fill the list exactly.
    Use(sizeof(CProbe), n);
    std::vector<CProbe*> made = Make(n);
    for (int i = 0; i < n; ++i) {
      ASSERT_NE(made[i], nullptr);
      // The first allocations take the slots in ascending order.
      if (i > 0) {
        // Neighbouring tasks sit exactly one slot size apart.
        EXPECT_EQ(reinterpret_cast<char*>(made[i]) - reinterpret_cast<char*>(made[i - 1]),
                  std::ptrdiff_t(list->GetMaxTaskSize()));
      }
    }
    EXPECT_EQ(list->GetNumFreeTask(), 0);

    const std::vector<int> before = Ids();
    // With no free slot the allocation yields null, no constructor runs, and the list is
    // unchanged.
    EXPECT_EQ(new CProbe(99), nullptr);
    EXPECT_EQ(CProbe::Constructed, n);
    EXPECT_EQ(list->GetNumFreeTask(), 0);
    EXPECT_EQ(Ids(), before);
    // Tasks are not destroyed with their list, so they are ended here before Use replaces it.
    list->DeleteAll();
  }
}

TEST_F(TaskPool, SlotsAreAlignedAndTheSlotSizeRoundedUp) {
  // A slot asked smaller than a bare CTask is raised to CTask's rounded size.
  Use(20, 5);
  EXPECT_EQ(list->GetMaxTaskSize(), TaskSlotSize(sizeof(CTask)));
  Use(316, 5);
  EXPECT_EQ(list->GetMaxTaskSize(), 320u);
  EXPECT_EQ(list->GetMaxNumTask(), 5);
  // The list holds exactly five slots, and each slot start is a multiple of TaskSlotAlign.
  for (CProbe* p : Make(5)) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % TaskSlotAlign, 0u);
}

TEST_F(TaskPool, ReleasedSlotsAreReusedLastInFirstOut) {
  Use(sizeof(CProbe), 4);
  std::vector<CProbe*> made = Make(4);
  void* a = made[0];
  void* b = made[1];
  void* c = made[3];
  made[0]->Ends = made[1]->Ends = made[3]->Ends = true;
  Walk();  // releases A, B, C in that order
  EXPECT_EQ(Ids(), (std::vector<int>{3}));
  // Freed slots come back newest first: C was released last, so it is handed out first, then B,
  // then A.
  EXPECT_EQ(static_cast<void*>(new CProbe(5)), c);
  EXPECT_EQ(static_cast<void*>(new CProbe(6)), b);
  EXPECT_EQ(static_cast<void*>(new CProbe(7)), a);
  // New tasks join at the end in creation order, whatever slot they sit in.
  EXPECT_EQ(Ids(), (std::vector<int>{3, 5, 6, 7}));
}

TEST_F(TaskPool, SlotIsZeroFilledBeforeItsNextUse) {
  Use(64, 1);
  // A raw allocation with no task object in it, so the slot's bytes can be inspected directly.
  void* p = CTask::operator new(64, list.get());
  ASSERT_NE(p, nullptr);
  // Dirties the whole slot, so zeros after reuse can only come from the pool.
  std::memset(p, 0xAB, 64);
  CTask::operator delete(p, list.get());
  EXPECT_EQ(list->GetNumFreeTask(), 1);

  unsigned char* q = static_cast<unsigned char*>(CTask::operator new(64, list.get()));
  ASSERT_EQ(static_cast<void*>(q), p);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(q[i], 0) << i;
  CTask::operator delete(q, list.get());
}

TEST_F(TaskPool, WalkReachesTasksCreatedDuringIt) {
  Use(sizeof(CProbe), 8);
  // Task 2 spawns task 4 while the walk is at 2; 4 joins at the end and still moves in this pass.
  Make(3)[1]->Spawn = 4;
  Walk();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

struct RemovalCase {
  const char* name;
  std::vector<int> ending;
  std::vector<int> left;
};

class TaskRemoval : public TaskPool, public ::testing::WithParamInterface<RemovalCase> {};

// Each removal deletes the task at once (its destructor logs -id) and the walk goes on with the next.
TEST_P(TaskRemoval, WalkGoesOnWithTheTaskThatFollowed) {
  Use(sizeof(CProbe), 4);
  std::vector<CProbe*> made = Make(4);
  std::vector<int> expected;
  // Builds the expected log: every id moves in order, and an ending id's -id follows its move at
  // once; for example, Middle gives 1, 2, -2, 3, 4.
  for (int id = 1; id <= 4; ++id) {
    expected.push_back(id);
    for (int e : GetParam().ending) {
      if (e == id) {
        made[id - 1]->Ends = true;
        expected.push_back(-id);
      }
    }
  }
  Walk();
  EXPECT_EQ(log, expected);
  EXPECT_EQ(Ids(), GetParam().left);
  EXPECT_EQ(list->GetNumTask(), int32_t(GetParam().left.size()));

  // The backward links agree with the forward ones.
  std::vector<int> back;
  // Follows the previous links from the sentinel back round to it, inserting at the front so the
  // result reads in forward order.
  for (CTask* t = list->GetActiveTask()->GetPrevTask(); t != list->GetActiveTask(); t = t->GetPrevTask()) {
    back.insert(back.begin(), static_cast<CProbe*>(t)->Id);
  }
  EXPECT_EQ(back, GetParam().left);
}

// Each case's name field becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRemoval,
    ::testing::Values(RemovalCase{"First", {1}, {2, 3, 4}}, RemovalCase{"Middle", {2}, {1, 3, 4}},
                      RemovalCase{"Last", {4}, {1, 2, 3}}, RemovalCase{"Neighbours", {2, 3}, {1, 4}},
                      RemovalCase{"Every", {1, 2, 3, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskPool, RemovingEveryTaskLeavesTheSentinelOnItself) {
  Use(sizeof(CProbe), 3);
  for (CProbe* p : Make(3)) p->Ends = true;
  Walk();
  CTask* head = list->GetActiveTask();
  // With no tasks left, the sentinel links to itself both ways and every slot is free.
  EXPECT_EQ(head->GetNextTask(), head);
  EXPECT_EQ(head->GetPrevTask(), head);
  EXPECT_EQ(list->GetNumFreeTask(), 3);
}

TEST_F(TaskPool, DeleteAllEmptiesInCreationOrder) {
  Use(sizeof(CProbe), 5);
  // DeleteAll on an empty list destroys nothing.
  list->DeleteAll();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->GetNumFreeTask(), 5);

  Make(5);
  list->DeleteAll();
  // Tasks are destroyed front to back, so ids 1 to 5 log as -1 to -5.
  EXPECT_EQ(log, (std::vector<int>{-1, -2, -3, -4, -5}));
  EXPECT_EQ(list->GetNumFreeTask(), list->GetMaxNumTask());
  EXPECT_EQ(list->GetActiveTask()->GetNextTask(), list->GetActiveTask());

  // The list is whole again.
  for (CProbe* p : Make(5)) EXPECT_NE(p, nullptr);
  // All five slots are taken again, so a sixth task does not fit.
  EXPECT_EQ(new CProbe(6), nullptr);
}

struct CNoisy : CTask {
  static CTaskList* Own;
  static CTaskList* Other;
  static void* operator new(std::size_t t) noexcept { return CTask::operator new(t, Own); }
  static void operator delete(void* p) noexcept { CTask::operator delete(p, Own); }
  CNoisy() : CTask(Own) {}
  // While its own list is being emptied, the destructor places a plain CTask in the other list.
  ~CNoisy() override { new (Other) CTask(Other); }
};
CTaskList* CNoisy::Own = nullptr;
CTaskList* CNoisy::Other = nullptr;

// A destructor that creates a task in another list does not disturb the walk of its own.
TEST_F(TaskPool, DestructorCreatingInAnotherListLeavesTheWalkAlone) {
  CTaskList other(64, 4);
  Use(sizeof(CProbe), 3);
  CNoisy::Own = list.get();
  CNoisy::Other = &other;
  new CNoisy();
  new CNoisy();
  // Each of the two destructions adds one task to the other list, and the own list must still end
  // empty.
  list->DeleteAll();
  EXPECT_EQ(list->GetNumTask(), 0);
  EXPECT_EQ(other.GetNumTask(), 2);
}

TEST_F(TaskPool, HandleSeesItsTaskEndEvenWhenTheSlotIsReusedInTheSameWalk) {
  Use(sizeof(CProbe), 3);
  std::vector<CProbe*> made = Make(2);
  TaskHandle<CProbe> first(made[0]);
  TaskHandle<CProbe> second(made[1]);
  EXPECT_EQ(first.Get(), made[0]);
  EXPECT_TRUE(second.IsAlive());

  made[0]->Ends = true;
  made[1]->Spawn = 3;  // takes the slot that task 1 gave back
  Walk();
  // The spawned task is the last in the chain, so it is the sentinel's previous task.
  CProbe* third = static_cast<CProbe*>(list->GetActiveTask()->GetPrevTask());
  ASSERT_EQ(third->Id, 3);
  // Task 3 has the same address as task 1, yet the old handle must report its task gone.
  ASSERT_EQ(static_cast<void*>(third), static_cast<void*>(made[0]));
  EXPECT_FALSE(first.IsAlive());
  EXPECT_EQ(first.Get(), nullptr);
  // A handle made after the reuse sees the new task.
  EXPECT_EQ(TaskHandle<CProbe>(third).Get(), third);
  EXPECT_EQ(second.Get(), made[1]);

  list->DeleteAll();
  EXPECT_FALSE(second.IsAlive());
  // Default and null handles are never alive.
  EXPECT_FALSE(TaskHandle<CProbe>().IsAlive());
  EXPECT_FALSE(TaskHandle<CProbe>(nullptr).IsAlive());
}

TEST_F(TaskPool, WatchKeepsTheResultOfItsOwnTaskThroughReuse) {
  Use(sizeof(CProbe), 3);
  CProbe* menu = new CProbe(7);
  new CProbe(1);
  TaskWatch<CProbe> watch(menu);
  // Two watches are kept on one task.
  TaskWatch<CProbe> other(menu);
  EXPECT_EQ(watch.Get(), menu);
  // Until the task ends, the result reads 0.
  EXPECT_EQ(watch.GetResult().Value, 0);

  menu->Ends = true;
  Walk();
  EXPECT_FALSE(watch.IsAlive());
  // The result was kept at the end: 7, from SetResult({7, 7, -7}).
  EXPECT_EQ(watch.GetResult().Value, 7);

  // The slot goes to a new task, which ends with its own result, and then to another.
  for (int id : {8, 9}) {
    CProbe* next = new CProbe(id);
    // Each reuse of the slot gets its own watch; the ids 8 and 9 must not leak into the old watch.
    ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(menu));
    TaskWatch<CProbe> own(next);
    next->Ends = true;
    Walk();
    EXPECT_EQ(own.GetResult().Value, id);
  }
  new CProbe(10);
  // With task 10 in the slot, the old watch still gives null and still holds 7, 7.0 and -7.0.
  EXPECT_EQ(watch.Get(), nullptr);
  EXPECT_EQ(watch.GetResult().Value, 7);
  EXPECT_EQ(watch.GetResult().X, 7.0f);
  EXPECT_EQ(watch.GetResult().Y, -7.0f);
  // The second watch on the same task kept the result too.
  EXPECT_EQ(other.GetResult().Value, 7);
}

TEST_F(TaskPool, WatchesLetGoCleanly) {
  Use(sizeof(CProbe), 3);
  CProbe* a = new CProbe(1);
  CProbe* b = new CProbe(2);
  TaskWatch<CProbe> kept(a);
  {
    // Dropped while its task lives: the others on the slot stay linked.
    TaskWatch<CProbe> dropped(a);
    TaskWatch<CProbe> moved(a);
    // Watch moves this watch from task a to task b.
    moved.Watch(b);
    EXPECT_EQ(moved.Get(), b);
  }
  // A watch on null is not alive and gives a zero result.
  CTaskWatch none(nullptr);
  EXPECT_FALSE(none.IsAlive());
  EXPECT_EQ(none.GetResult().Value, 0);

  a->Ends = true;
  Walk();
  EXPECT_FALSE(kept.IsAlive());
  // kept stayed linked after dropped and moved went away, so it still got a's result.
  EXPECT_EQ(kept.GetResult().Value, 1);

  // A list that goes first lets its watches go.
  auto local = std::make_unique<CTaskList>(64, 2);
  // The task is placed straight into local's storage with the list-taking new.
  CTaskWatch late(new (local.get()) CTask(local.get()));
  EXPECT_TRUE(late.IsAlive());
  // Destroying the list with a task still in it makes the watch report the end.
  local.reset();
  EXPECT_FALSE(late.IsAlive());
}

// An owner in one list waiting on a task of another.
struct CWaiter : CTask {
  CWaiter(CTaskList* list, CTask* target) : CTask(list), Target(target) {}
  // The watch is a member, so it lives inside a slot of the owner list.
  CTaskWatch Target;
};
static_assert(FitsSlot<CWaiter, 128>);

TEST(TaskPoolShutdown, ListsMayGoInAnyOrder) {
  for (bool ownersFirst : {true, false}) {
    auto owners = std::make_unique<CTaskList>(128, 2);
    auto targets = std::make_unique<CTaskList>(64, 2);
    CTask* target = new (targets.get()) CTask(targets.get());
    CWaiter* waiter = new (owners.get()) CWaiter(owners.get(), target);
    CTaskWatch outside(target);
    ASSERT_TRUE(waiter->Target.IsAlive());
    if (ownersFirst) {
      // Owners first: the target is untouched and the outside watch still sees it alive.
      owners.reset();
      EXPECT_TRUE(outside.IsAlive());
      targets.reset();
    } else {
      targets.reset();
      // Targets first: the waiter's watch sees the end before its own list goes.
      EXPECT_FALSE(waiter->Target.IsAlive());
      owners.reset();
    }
    EXPECT_FALSE(outside.IsAlive());
  }
}

// A family that declared where its tasks come from but not where they go back.
struct CForgetful : CTask {
  static CTaskList* List;
  // There is no matching delete, so delete on this family resolves to CTask's one-argument
  // operator delete.
  static void* operator new(std::size_t t) noexcept { return CTask::operator new(t, List); }
  CForgetful() : CTask(List) {}
  int Value = 0;
};
CTaskList* CForgetful::List = nullptr;

TEST(TaskPoolRelease, TaskWithoutItsFamilyReleaseStillGivesItsSlotBack) {
  CTaskList list(64, 2);
  CForgetful::List = &list;
  for (bool throughWalk : {false, true}) {
    SCOPED_TRACE(throughWalk);
    CForgetful* task = new CForgetful();
    ASSERT_NE(task, nullptr);
    TaskHandle<CForgetful> handle(task);
    CTaskWatch watch(task);
    EXPECT_EQ(list.GetNumTask(), 1);
    if (throughWalk) {
      list.DeleteAll();
    } else {
      // A plain delete that names no list; the test expects the slot to come back to this list
      // anyway.
      delete task;
    }
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_EQ(list.GetNumTask(), 0);
    // The slot is whole again: both fit, a third does not.
    CForgetful* a = new CForgetful();
    CForgetful* b = new CForgetful();
    // The freed slot is handed out first again.
    EXPECT_EQ(static_cast<void*>(a), static_cast<void*>(task));
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(new CForgetful(), nullptr);
    EXPECT_FALSE(handle.IsAlive());
    list.DeleteAll();
  }
}

// Handles stop seeing a task as soon as it is destroyed, before its slot goes back.
struct CLingering : CTask {
  static CTaskList* List;
  // Gives the family its new and delete for List; the test calls operator delete directly.
  TASK_FAMILY_ALLOCATION(List)
  CLingering() : CTask(List) {}
};
CTaskList* CLingering::List = nullptr;

TEST(TaskPoolRelease, GenerationMovesOnWhenTheTaskIsDestroyed) {
  CTaskList list(64, 2);
  CLingering::List = &list;
  CLingering* task = new CLingering();
  CTaskHandle handle(task);
  // Destroyed without its slot going back (as a release that never comes): the handle already sees
  // the end, and a watch took its result.
  CTaskWatch watch(task);
  // Runs only the destructor, so the slot stays taken and the count is still 1.
  task->~CLingering();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_FALSE(watch.IsAlive());
  EXPECT_EQ(list.GetNumTask(), 1);
  // Only now does the slot go back; the handle stays dead.
  CLingering::operator delete(task);
  EXPECT_EQ(list.GetNumTask(), 0);
  EXPECT_FALSE(handle.IsAlive());
}

#if !defined(NDEBUG) || defined(VURNA_ASSERTS)
TEST(TaskPoolDeathTest, DeleteOfATaskOutsideEveryListIsCaught) {
  // Storage shaped like a CTask but outside every list's slots.
  alignas(CTask) static unsigned char outside[sizeof(CTask)];
  EXPECT_DEATH(CTask::operator delete(static_cast<void*>(outside)), "task deleted outside every task list");
}

TEST(TaskPoolDeathTest, OversizedObjectIsCaught) {
  CTaskList list(32, 2);
  // A 33-byte request to a list of 32-byte slots trips the size assertion.
  EXPECT_DEATH(CTask::operator new(33, &list), "t<=\\(size_t\\)task_list->MaxTaskSize.*libgame/task");
}

TEST(TaskPoolDeathTest, ReleaseBeyondTheAllocationsIsCaught) {
  // Releasing the same slot twice pushes the free count above the maximum.
  EXPECT_DEATH(
      {
        CTaskList list(32, 1);
        void* const volatile p = CTask::operator new(32, &list);
        CTask::operator delete(p, &list);
        CTask::operator delete(p, &list);
      },
      "task_list->NumFreeTask<=task_list->MaxNumTask.*libgame/task");
}
#else
TEST(TaskPoolWithoutAsserts, OversizedObjectIsNotCreated) {
  CTaskList list(32, 2);
  // Without assertions, the oversized request gives null and takes no slot.
  EXPECT_EQ(CTask::operator new(33, &list), nullptr);
  EXPECT_EQ(list.GetNumFreeTask(), 2);
}
#endif

}  // namespace
