// The person base and the cutscene actors: the two-phase close, the paths, the cells of every action,
// what the actions spawn and play at their frames, their random draws, and who publishes and carries the
// ship.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/effects_character.h"
#include "game/objects/effects_crash.h"
#include "game/objects/effects_particles.h"
#include "game/objects/effects_weapon.h"
#include "game/objects/syseffect.h"
#include "game/player/ship_normal.h"
#include "test_story_fixture.h"

TEST_F(StoryTest, AClosedPersonGoesAtItsNextMoveAndAFullListMakesNoMore) {
  CPerson* person = new CPerson(12.5f, 7.0f);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->X, 12.5f);
  EXPECT_EQ(person->FrameCount + person->WaitCount + person->CloseCount, 0);
  person->Close();
  EXPECT_EQ(person->CloseCount, 1);
  EXPECT_EQ(person->Alive, 0);
  Frame();
  EXPECT_EQ(Count(Game->PersonList.get()), 0);

  std::vector<CPerson*> persons;
  for (int i = 0; i < 30; ++i) persons.push_back(new CPerson(float(i), 0));
  for (CPerson* p : persons) ASSERT_NE(p, nullptr);
  EXPECT_EQ(new CPerson(99, 99), nullptr);
  EXPECT_EQ(Count(Game->PersonList.get()), 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(persons[size_t(i)]->X, float(i));
    EXPECT_EQ(persons[size_t(i)]->Alive, 1);
  }
}

// The straight path: 1/frames of the way on the first frame, at the target on frame `frames`, Arrived the
// frame after; Moving for the whole life only when the path is longer than one pixel.
TEST_F(StoryTest, ActorsWalkTheirPathAndArriveTheFrameAfter) {
  const struct {
    int FromX, FromY, ToX, ToY, Frames;
    int Moving;
  } paths[] = {
      {0, 0, 60, 0, 60, 1},     {928, 200, 500, 225, 60, 1}, {225, 225, 225, 225, 150, 0},
      {10, 10, 11, 10, 5, 0},   {10, 10, 11, 11, 5, 1},      {305, 225, 1600, 100, 90, 1},
      {-128, 40, 300, 41, 1, 1}, {100, 100, 100, 99, 3, 0},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(std::to_string(p.FromX) + "," + std::to_string(p.FromY) + " to " + std::to_string(p.ToX) + "," +
                 std::to_string(p.ToY) + " in " + std::to_string(p.Frames));
    CTipActionToHome* a = Actor(CHARACTER_KECHA, 1, p.FromX, p.FromY, p.ToX, p.ToY, p.Frames);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->X, float(p.FromX));
    EXPECT_EQ(a->Arrived, 0);
    for (int f = 1; f <= p.Frames + 3; ++f) {
      ASSERT_TRUE(a->Move());
      const float t = std::min(float(f) / float(p.Frames), 1.0f);
      EXPECT_EQ(a->X, float(p.FromX) + float(p.ToX - p.FromX) * t) << f;
      EXPECT_EQ(a->Y, float(p.FromY) + float(p.ToY - p.FromY) * t) << f;
      EXPECT_EQ(a->Arrived, f > p.Frames ? 1 : 0) << f;
      EXPECT_EQ(a->Moving, p.Moving) << f;
    }
    EXPECT_EQ(a->X, float(p.ToX));
    EXPECT_EQ(a->Y, float(p.ToY));
    a->Close();
    EXPECT_FALSE(a->Move());
    delete a;
  }
}

// The cell of each character, side and action at a frame, walking (a long path) or standing.
TEST_F(StoryTest, ActionsShowTheirCells) {
  const struct {
    int Id, Side, Action;
    bool Walking;
    int Frame, Cell;
  } rows[] = {
      // Kay.
      {0, 1, 0, true, 31, 3}, {0, 0, 0, false, 40, 1}, {0, 1, 1, false, 5, 4}, {0, 0, 1, false, 5, 8},
      {0, 0, 2, false, 9, 0},
      // Arc, boss side.
      {1, 1, 0, true, 41, 6}, {1, 1, 1, false, 29, 0}, {1, 1, 1, false, 30, 2}, {1, 1, 1, false, 31, 2},
      {1, 1, 1, false, 32, 3}, {1, 1, 1, false, 85, 8}, {1, 1, 1, false, 131, 16}, {1, 1, 1, false, 133, 17},
      {1, 1, 1, false, 134, 18}, {1, 1, 1, false, 400, 18}, {1, 1, 2, false, 3, 18}, {1, 1, 3, false, 3, 8},
      {1, 1, 4, false, 57, 24}, {1, 1, 5, false, 30, 0}, {1, 1, 8, false, 48, 6}, {1, 1, 9, false, 7, 28},
      {1, 1, 9, false, 15, 29}, {1, 1, 9, false, 16, 0}, {1, 1, 9, false, 22, 3}, {1, 1, 10, false, 149, 19},
      {1, 1, 10, false, 150, 20}, {1, 1, 10, false, 181, 23}, {1, 1, 10, false, 189, 24},
      {1, 1, 10, false, 190, 0}, {1, 1, 10, false, 197, 4},
      // Arc, player side, and a copy sharing her handler.
      {1, 0, 0, false, 48, 6}, {1, 0, 8, false, 49, 0}, {1, 0, 1, false, 9, 0}, {6, 1, 0, false, 13, 2},
      {8, 1, 4, false, 8, 25},
      // Char.
      {2, 1, 0, true, 4, 14}, {2, 1, 0, true, 8, 13}, {2, 1, 0, false, 39, 9}, {2, 1, 1, false, 59, 5},
      {2, 1, 3, false, 1, 12}, {2, 1, 4, false, 43, 0}, {2, 1, 5, false, 30, 3}, {2, 1, 7, false, 61, 0},
      {2, 1, 6, false, 5, 0}, {2, 0, 0, true, 5, 1}, {2, 0, 0, false, 3, 47}, {2, 0, 0, false, 28, 40},
      {2, 0, 0, false, 32, 55}, {2, 0, 0, false, 39, 54}, {2, 0, 0, false, 40, 47}, {2, 0, 6, false, 9, 0},
      // Kecha.
      {3, 1, 0, true, 4, 9}, {3, 1, 0, false, 63, 7}, {3, 1, 3, false, 2, 40}, {3, 1, 4, false, 209, 34},
      {3, 1, 4, false, 210, 1}, {3, 1, 4, false, 251, 0}, {3, 1, 5, false, 47, 27}, {3, 0, 0, true, 7, 11},
      {3, 0, 0, false, 8, 5}, {3, 0, 0, false, 55, 0},
      // Gasper: walking right adds 8 on the boss side and takes 8 on the player side.
      {4, 1, 0, false, 9, 0}, {4, 1, 0, true, 9, 17}, {4, 1, 1, false, 35, 37}, {4, 0, 0, true, 9, 9},
      {4, 0, 1, false, 35, 33}, {4, 0, 9, false, 3, 0},
      // Sheep and Fel, either side.
      {5, 1, 0, false, 111, 15}, {5, 0, 0, true, 112, 0}, {9, 1, 0, false, 83, 5}, {9, 0, 0, false, 84, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("id " + std::to_string(r.Id) + " side " + std::to_string(r.Side) + " action " +
                 std::to_string(r.Action) + (r.Walking ? " walking" : " standing") + " frame " +
                 std::to_string(r.Frame));
    Clear();
    CTipActionToHome* a = Actor(r.Action * 16 + r.Id, r.Side, 100, 300, r.Walking ? 2000 : 100, 300, 1000);
    ASSERT_NE(a, nullptr);
    for (int f = 0; f < r.Frame; ++f) {
      ASSERT_TRUE(a->Move());
      ClearEffects();
    }
    EXPECT_EQ(a->AnimCell, r.Cell);
  }
}

namespace {

template <class T>
int EffectsOf() {
  int n = 0;
  CTaskIterator it(Game->EffectList.get());
  while (it.HasNext()) n += typeid(*it.Next()) == typeid(T);
  return n;
}

}  // namespace

// What an action makes or plays, frame by frame: its frames only, and in the numbers stated.
TEST_F(StoryTest, ActionsSpawnAndPlayAtTheirFrames) {
  const struct {
    const char* Name;
    int Code, Side, Frames;
    std::function<int()> Made;
    std::function<int(int)> Expected;  // per frame
  } rows[] = {
      {"Arc's weapon pose", 1 * 16 + 1, 1, 5, EffectsOf<CWeapon03>, [](int f) { return f == 1; }},
      {"Arc's thrown weapon", 9 * 16 + 1, 1, 20, EffectsOf<CWeaponE01>, [](int f) { return f == 1; }},
      {"Kecha's falling weapon", 4 * 16 + 3, 1, 60, EffectsOf<CWeaponE02>, [](int f) { return f == 54; }},
      {"Arc's white-out", 8 * 16 + 1, 0, 125,
       [] { return Count(Game->SysEffectList.get()); }, [](int f) { return f == 60; }},
      {"Arc's burst, boss side", 8 * 16 + 1, 1, 125, EffectsOf<CSplite01>,
       [](int f) { return f < 120 ? 50 : 0; }},
      {"Arc's crash sparks", 10 * 16 + 1, 1, 95, EffectsOf<CExploadCrash>, [](int f) { return f < 90 ? 10 : 0; }},
      {"Arc's weapon sparks", 6 * 16 + 7, 1, 3, EffectsOf<CSplite01>, [](int) { return 10; }},
      {"Kay's pseudo-enemies", 2 * 16 + 0, 0, 6, EffectsOf<CEnemyEffect>, [](int f) { return f % 2 == 0; }},
      {"Kay's boss side makes none", 2 * 16 + 0, 1, 6, EffectsOf<CEnemyEffect>, [](int) { return 0; }},
      {"Char's pseudo-enemies", 2 * 16 + 2, 0, 6, EffectsOf<CEnemyEffect>, [](int f) { return f % 2 == 0; }},
      {"Kay's feathers", 1 * 16 + 0, 0, 9, EffectsOf<CFeatherE01>, [](int f) { return f % 3 == 0; }},
      {"Arc's feathers", 3 * 16 + 1, 1, 9, EffectsOf<CFeatherE01>, [](int f) { return f % 3 == 0; }},
      {"Char's feathers", 3 * 16 + 2, 1, 9, EffectsOf<CFeatherE01>, [](int f) { return f % 3 == 0; }},
      {"Kecha's feathers", 3 * 16 + 3, 1, 9, EffectsOf<CFeatherE01>, [](int f) { return f % 3 == 0; }},
      {"Char's homing trails", 1 * 16 + 2, 1, 3, EffectsOf<CHomingBulletEffect>, [](int) { return 7; }},
      {"Char's streaks from the right", 6 * 16 + 2, 1, 4, EffectsOf<CHomingEEffectRev>,
       [](int f) { return f == 2; }},
      {"Char's streaks from the left", 6 * 16 + 2, 0, 4, EffectsOf<CHomingEEffect>, [](int f) { return f == 2; }},
      {"Char's charge", 4 * 16 + 2, 1, 3, EffectsOf<CSplite01>, [](int) { return 30; }},
      {"Gasper's sparks", 9 * 16 + 4, 0, 3, EffectsOf<CSplite01>, [](int) { return 60; }},
      {"Gasper's boss side makes none", 9 * 16 + 4, 1, 3, EffectsOf<CSplite01>, [](int) { return 0; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    Clear();
    Game->SetKayPosition(700, 500);
    CTipActionToHome* a = Actor(r.Code, r.Side, 300, 200, 300, 200, 1);
    ASSERT_NE(a, nullptr);
    for (int f = 1; f <= r.Frames; ++f) {
      ASSERT_TRUE(a->Move());
      EXPECT_EQ(r.Made(), r.Expected(f)) << "frame " << f;
      if (f == 1 && r.Code == 1 * 16 + 1) {
        const CWeapon03* w = Effects<CWeapon03>()[0];
        EXPECT_EQ(w->X, 317.0f);
        EXPECT_EQ(w->Y, 184.0f);
      }
      if (r.Code == 1 * 16 + 2) {
        for (const CHomingBulletEffect* h : Effects<CHomingBulletEffect>()) {
          EXPECT_EQ(h->TargetX, 700.0f);
          EXPECT_EQ(h->TargetY, 500.0f);
        }
      }
      ClearEffects();
    }
  }

  const struct {
    int Code, Sound, Frame;
  } sounds[] = {{5 * 16 + 1, 17, 1}, {7 * 16 + 6, 17, 1}, {8 * 16 + 1, 25, 90}, {10 * 16 + 1, 25, 2},
                {4 * 16 + 2, 43, 1}, {7 * 16 + 2, 44, 1}};
  for (const auto& s : sounds) {
    SCOPED_TRACE("code " + std::to_string(s.Code) + " sound " + std::to_string(s.Sound));
    Clear();
    CTipActionToHome* a = Actor(s.Code, 1, 300, 200, 300, 200, 1);
    ASSERT_NE(a, nullptr);
    for (int f = 1; f <= s.Frame + 2; ++f) {
      QuietSounds();
      ASSERT_TRUE(a->Move());
      ClearEffects();
      EXPECT_EQ(Played(s.Sound), f == s.Frame) << "frame " << f;
    }
  }
}

// On a fresh generator: a spark takes r1 for its life, r2 for its angle, r3 for its y and r4 for its x; a
// feather takes its kind's draw before its x's, and then its own two.
TEST_F(StoryTest, SparksAndFeathersDrawTheirRandomsInOrder) {
  Step(2);
  // Arc's boss-side action 5 at frame 120, where the spread is full (30).
  Game->Rng = CRandom();
  CTipActionToHome* arc = Actor(5 * 16 + 1, 1, 300, 200, 300, 200, 1);
  ASSERT_NE(arc, nullptr);
  arc->FrameCount = 119;
  ASSERT_TRUE(arc->Move());
  std::vector<CSplite01*> sparks = Effects<CSplite01>();
  ASSERT_EQ(sparks.size(), 10u);
  EXPECT_EQ(Game->Rng.DrawCount(), 40u);
  CRandom rng;
  for (const CSplite01* s : sparks) {
    const float r1 = Random(rng), r2 = Random(rng), r3 = Random(rng), r4 = Random(rng);
    EXPECT_EQ(s->SpriteKind, 85);
    EXPECT_FLOAT_EQ(s->X, 300 - 30 + 60 * r4);
    EXPECT_FLOAT_EQ(s->Y, 200 - 30 + 60 * r3);
    EXPECT_FLOAT_EQ(s->Velocity.x, 2.0f * std::cos(r2 * CEffect::TwoPi));
    EXPECT_EQ(s->Life, int32_t(120.0f * r1));
  }
  // Before frame 120 the burst has no spread: every spark starts on the actor.
  ClearEffects();
  CTipActionToHome* young = Actor(6 * 16 + 1, 1, 300, 200, 300, 200, 1);
  ASSERT_TRUE(young->Move());
  for (const CSplite01* s : Effects<CSplite01>()) {
    EXPECT_EQ(s->X, 300.0f);
    EXPECT_EQ(s->Y, 200.0f);
  }

  // Kay's boss-side feather on frame 3.
  ClearEffects();
  Game->Rng = CRandom();
  CTipActionToHome* kay = Actor(1 * 16 + 0, 1, 300, 200, 300, 200, 1);
  ASSERT_NE(kay, nullptr);
  kay->FrameCount = 2;
  ASSERT_TRUE(kay->Move());
  const std::vector<CFeatherE01*> feathers = Effects<CFeatherE01>();
  ASSERT_EQ(feathers.size(), 1u);
  EXPECT_EQ(Game->Rng.DrawCount(), 4u);
  CRandom fresh;
  const float r1 = Random(fresh), r = Random(fresh);
  EXPECT_EQ(feathers[0]->FeatherKind, int32_t(2 * r1 + 1));
  EXPECT_EQ(feathers[0]->X, float(int32_t(300 - 40 + 80 * r)));
  EXPECT_EQ(feathers[0]->Y, 200.0f);
}

// The actor of the ship's own character carries it: Kay and Char publish first and the ship follows
// their place of this frame; Arc moves the ship to her place of the previous frame, then publishes.
// Kecha, Gasper, Sheep and Fel publish nothing.
TEST_F(StoryTest, OnlyTheShipsOwnCharacterCarriesIt) {
  const struct {
    const char* Name;
    std::function<CMyShip*()> Make;
    int ShipCharacter;  // actor id of the ship's character
  } ships[] = {
      {"Kay", [] { return new CNormalKay(50, 60, false); }, CHARACTER_KAY},
      {"Char", [] { return new CNormalChar(50, 60, false); }, CHARACTER_CHAR},
      {"Arc", [] { return new CNormalArc(50, 60, false); }, CHARACTER_ARC},
  };
  for (const auto& s : ships) {
    for (int id : {0, 1, 2, 3, 4, 5, 6, 9}) {
      SCOPED_TRACE(std::string(s.Name) + "'s ship, actor " + std::to_string(id));
      Clear();
      for (CHARACTER_POSITION& p : Game->CharacterPosition) p = {-7, -7};
      CMyShip* ship = s.Make();
      ASSERT_EQ(Game->GetShip(), ship);
      CTipActionToHome* a = Actor(id, 1, 100, 100, 200, 100, 10);
      ASSERT_NE(a, nullptr);
      float before = -7;
      for (int f = 1; f <= 3; ++f) {
        ASSERT_TRUE(a->Move());
        const bool publishes = id <= 2 || id == 6;
        const CHARACTER_POSITION p = Game->CharacterPosition[id];
        EXPECT_EQ(p.X, publishes ? a->X : -7.0f);
        if (id == s.ShipCharacter && id == CHARACTER_ARC) {
          EXPECT_EQ(ship->X, before) << f;
        } else if (id == s.ShipCharacter) {
          EXPECT_EQ(ship->X, a->X) << f;
        } else if (id == CHARACTER_ARC_COPY1 && s.ShipCharacter == CHARACTER_ARC) {
          // A copy shares Arc's handler, and the ship follows Arc's own entry.
          EXPECT_EQ(ship->X, -7.0f) << f;
        } else {
          EXPECT_EQ(ship->X, 50.0f) << f;
        }
        before = a->X;
      }
    }
  }
}
