// The real game object, made headless in a program folder of its own, and probe tasks for its lists.
#pragma once

#include <gtest/gtest.h>
#include <cxxabi.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/core/brakel.h"
#include "tools/headless/headless.h"
#include "game/core/mover.h"

// The game run in a program folder of its own. With stand-ins, its resource folders link those next to the
// test program (loading them all takes seconds); without, every resource slot holds an empty object.
struct HeadlessGame {
  enum Resources { NoResources, StandIns };
  explicit HeadlessGame(Resources resources = NoResources, std::vector<PAD_SCRIPT_LINE> script = {})
      : Folder({}, resources == StandIns ? GetProgramFolder() : std::string("/nonexistent/")),
        Runner(Folder.GetPath(), std::move(script)) {}
  // The resources of another program folder, such as a TestFolder with a few stand-ins linked.
  explicit HeadlessGame(const std::string& source) : Folder({}, source), Runner(Folder.GetPath()) {}

  CGameFolder Folder;
  CHeadlessRunner Runner;
};

// Lit (not black) pixels of the back buffer inside the box, clipped to the frame.
inline int LitPixels(int left, int top, int right, int bottom) {
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Game->Device->ReadBackBuffer(&w, &h);
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, h); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, w); ++x) {
      n += (frame[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) != 0;
    }
  }
  return n;
}

// The class name of a task, "none" for null.
inline std::string ClassOf(const void* task) {
  if (!task) return "none";
  const char* mangled = typeid(*static_cast<const CTask*>(task)).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 ? std::string(name.get()) : std::string(mangled);
}

// The tasks of exactly the class T in a list.
template <class T>
int CountOf(CTaskList* list) {
  int n = 0;
  CTaskIterator it(list);
  while (it.HasNext()) {
    CTask* task = it.Next();
    n += typeid(*task) == typeid(T);
  }
  return n;
}

inline CTaskList* ListAt(size_t index) { return (Game->*CBrakel::TaskListTable[index].List).get(); }

// Every Move and Draw of a probe is logged as "<list> move" or "<list> draw".
inline std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

// A mover in the list at index List of the game's table, with the family allocation operators.
template <size_t List>
class Probe : public CMover {
 public:
  // Small enough for the smallest slots, and nothing in it throws.
  explicit Probe(const char* tag = "") noexcept : CMover(ListAt(List), 0, 0, 0), Tag(tag) {}

  static void* operator new(std::size_t size) noexcept { return CTask::operator new(size, ListAt(List)); }
  static void operator delete(void* p) noexcept { CTask::operator delete(p, ListAt(List)); }

  bool Move() override {
    ProbeLog().push_back(Name() + " move");
    if (OnMove) OnMove();
    return Alive != 0;
  }
  void Draw() override { ProbeLog().push_back(Name() + " draw"); }

  std::string Name() const { return std::string(CBrakel::TaskListTable[List].Name) + Tag; }

  const char* Tag;
  void (*OnMove)() = nullptr;
};

static_assert(FitsSlot<Probe<0>, SysEffectSlotSize>);

// One probe in each of the fourteen lists.
template <size_t... I>
void AddProbes(std::index_sequence<I...>) {
  (new Probe<I>(), ...);
}
inline void AddProbeInEveryList() { AddProbes(std::make_index_sequence<14>()); }

inline std::vector<std::string> LoggedFor(const std::string& what) {
  std::vector<std::string> names;
  for (const std::string& entry : ProbeLog()) {
    const size_t space = entry.rfind(' ');
    if (entry.substr(space + 1) == what) names.push_back(entry.substr(0, space));
  }
  return names;
}

// A program folder made by a test: single stand-ins linked in, files of the test's own written.
class TestFolder {
 public:
  TestFolder() {
    std::string pattern = testing::TempDir() + "vurna-test-XXXXXX";
    if (::mkdtemp(pattern.data())) Path = pattern + "/";
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // `relative` as the file system names it ("files/SE/002.wav"); false when the stand-in is missing.
  bool Link(const std::string& relative) const {
    const std::filesystem::path target = GetProgramFolder() + relative;
    std::error_code ec;
    if (!std::filesystem::exists(target, ec)) return false;
    std::filesystem::create_directories(std::filesystem::path(Path + relative).parent_path(), ec);
    std::filesystem::create_symlink(target, Path + relative, ec);
    return !ec;
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(Path + relative).parent_path(), ec);
    std::ofstream out(Path + relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  std::string Path;
};

// The stand-in pictures are written by the build; without them the tests that compare against them
// cannot run.
inline bool HaveStandIns() { return std::filesystem::exists(GetProgramFolder() + "files/DAT/TX_9107"); }
