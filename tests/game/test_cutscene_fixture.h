// Cutscenes played by name in the headless game, with the slow button held so that their conversations go
// on by themselves: what a scene did while it ran, frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/objects/effects_character.h"
#include "game/objects/effects_explosion.h"
#include "game/objects/effects_particles.h"
#include "game/story/communication.h"
#include "game/story/cutscene_directors.h"
#include "test_story_fixture.h"
#include "tools/headless/headless.h"

// An effect that appeared, with the director's step and step frame of the frame it appeared in. Kinds:
// 1 explosion, 2 big explosion, 3 surprise balloon, 4 clock burst (where its sparks were, on average).
struct SPAWN {
  int Kind;
  int Step, StepFrame;
  float X, Y;
  bool operator==(const SPAWN&) const = default;
};

// One frame after it ran, as seen by a test.
struct FRAME {
  CCharacterControler* Director;  // null once deleted
  int Frame;
};

struct PLAYED {
  int Steps = 0;
  std::vector<int> Talks;
  std::vector<SPAWN> Spawns;
  int Frames = 0;
  bool Ended = false;
};

class CutsceneTest : public StoryTest {
 protected:
  // The game of a cutscene suite holds the slow button from its first frame on.
  static void SetUpTestSuite() {
    std::vector<PAD_SCRIPT_LINE> pad;
    std::string error;
    ASSERT_TRUE(ParsePadScript("1 slow\n", &pad, &error)) << error;
    Run = new HeadlessGame(HeadlessGame::NoResources, std::move(pad));
    Run->Runner.Step();
  }

  // Makes the director of that name and runs the game until it has gone, calling `each` after every frame.
  // The effects are taken away as they appear, so that each one is seen once, unless `keep`.
  static PLAYED Play(const char* name, const std::function<void(const FRAME&)>& each = {}, bool keep = false) {
    PLAYED played;
    const DIRECTOR_ROW* row = FindDirector(name);
    EXPECT_NE(row, nullptr) << name;
    if (!row) return played;
    CCharacterControler* d = row->Make();
    EXPECT_NE(d, nullptr);
    if (!d) return played;
    played.Steps = d->StepNum;
    const TaskHandle<CCharacterControler> handle(d);
    CTaskHandle talk;
    for (int f = 1; f <= 8000 && handle.IsAlive(); ++f) {
      Frame();
      played.Frames = f;
      CCharacterControler* now = handle.Get();
      CTaskIterator persons(Game->PersonList.get());
      while (persons.HasNext()) {
        CTask* task = persons.Next();
        const auto* c = dynamic_cast<const CCommunication*>(task);
        if (c && !talk.IsAlive()) {
          talk = CTaskHandle(task);
          played.Talks.push_back(TalkId(*c));
        }
      }
      if (!keep) {
        const auto spawned = [&](int kind, float x, float y) {
          played.Spawns.push_back({kind, now ? now->StepIndex : -1, now ? now->StepFrame : -1, x, y});
        };
        for (const auto* e : Effects<CExploadEEffect>()) spawned(1, e->X, e->Y);
        for (const auto* e : Effects<CBigExploadEffect>()) spawned(2, e->X, e->Y);
        for (const auto* e : Effects<CEmotionSurpriseEffect>()) spawned(3, e->X, e->Y);
        // The clock burst leaves at once; its 64 sparks show where it was.
        const std::vector<CSplite02*> sparks = Effects<CSplite02>();
        if (sparks.size() >= 64) {
          float x = 0, y = 0;
          for (const CSplite02* s : sparks) {
            x += s->X / float(sparks.size());
            y += s->Y / float(sparks.size());
          }
          spawned(4, x, y);
        }
        ClearEffects();
      }
      if (each) each({now, f});
    }
    played.Ended = !handle.IsAlive();
    return played;
  }

  // An empty field, every character's place forgotten.
  static void Fresh() {
    Clear();
    for (CHARACTER_POSITION& p : Game->CharacterPosition) p = {};
  }

  // The live actor of that character, or null.
  static CTipActionToHome* ActorOf(int who) {
    CTaskIterator it(Game->PersonList.get());
    while (it.HasNext()) {
      auto* actor = dynamic_cast<CTipActionToHome*>(it.Next());
      if (actor && actor->Alive && actor->Kind == who) return actor;
    }
    return nullptr;
  }

 private:
  static int TalkId(const CCommunication& talk) {
    const char* name = typeid(talk).name();
    const char* digits = std::strstr(name, "CCommunication");
    return digits ? std::atoi(digits + std::strlen("CCommunication")) : -1;
  }
};
