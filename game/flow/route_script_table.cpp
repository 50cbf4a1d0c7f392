// What each stage of the route variants runs at each index, in order.
#include "game/boss/bossfights.h"
#include "game/flow/route_scripts.h"
#include "game/flow/wave.h"
#include "game/story/story_cutscenes.h"

namespace {

// Entries of CBrakel::CharacterPosition the fights stand at.
constexpr int32_t CharacterKay = 0;
constexpr int32_t CharacterArc = 1;
constexpr int32_t CharacterChar = 2;
constexpr int32_t CharacterKecha = 3;
constexpr int32_t CharacterGasper = 4;
constexpr int32_t CharacterArcCopy1 = 6;

// Each maker sets only the fields its kind reads; the rest keep ROUTE_ACTION's defaults, which Run
// does not read for that kind.
constexpr ROUTE_ACTION Music(int32_t track) { return {.Kind = ROUTE_ACTION_KIND::Music, .N = track}; }
constexpr ROUTE_ACTION Background(int32_t n) { return {.Kind = ROUTE_ACTION_KIND::Background, .N = n}; }
// Title(1, 1, 14, 1, 13) gives stage row 1, second value 1, subtitle row 14 of one line, and title
// row 13.
constexpr ROUTE_ACTION Title(int32_t stageRow, int32_t second, int32_t subtitleRow, int32_t lines, int32_t titleRow) {
  return {.Kind = ROUTE_ACTION_KIND::Title, .StageRow = stageRow, .Second = second, .SubtitleRow = subtitleRow,
          .SubtitleLines = lines, .TitleRow = titleRow};
}
constexpr ROUTE_ACTION Ticks(int32_t n) { return {.Kind = ROUTE_ACTION_KIND::Ticks, .N = n}; }
constexpr ROUTE_ACTION WaitTalk() { return {.Kind = ROUTE_ACTION_KIND::WaitTalk}; }
constexpr ROUTE_ACTION Ship() { return {.Kind = ROUTE_ACTION_KIND::Ship}; }
constexpr ROUTE_ACTION PlayerFromShip() { return {.Kind = ROUTE_ACTION_KIND::PlayerFromShip}; }
constexpr ROUTE_ACTION Entry(float x, float y) { return {.Kind = ROUTE_ACTION_KIND::Entry, .X = x, .Y = y}; }
constexpr ROUTE_ACTION FadeOutIn(int32_t frames) { return {.Kind = ROUTE_ACTION_KIND::FadeOutIn, .N = frames}; }

template <class T>
constexpr ROUTE_ACTION Talk() {
  // Talk stores the director and waits on it in one action; MakeTalk only stores it and leaves the
  // wait to a later WaitTalk.
  return {.Kind = ROUTE_ACTION_KIND::Talk, .Director = MakeDirectorOf<T>};
}
template <class T>
constexpr ROUTE_ACTION MakeTalk() {
  return {.Kind = ROUTE_ACTION_KIND::MakeTalk, .Director = MakeDirectorOf<T>};
}

// Every timeline of a route-variant stage lives 600 units.
template <class T>
CScenarioEControler* MakeWaveOf() {
  // Each instance is a function with no arguments that matches MakeWave, so a pointer to it fits
  // in a constexpr row.
  return new T(600);
}
template <class T>
constexpr ROUTE_ACTION Wave() {
  return {.Kind = ROUTE_ACTION_KIND::Wave, .Wave = MakeWaveOf<T>};
}

template <class T>
constexpr ROUTE_ACTION Fight(int32_t at) {
  // at picks the CharacterPosition entry the boss starts from, one of the Character constants
  // above.
  return {.Kind = ROUTE_ACTION_KIND::Fight, .Fight = MakeFightOf<T>, .At = at};
}

}  // namespace

// Row 1 sets the player's entry to (-256, 150) before the talk. Row 2's Ship then moves the ship
// there, starts the wave and waits 9840 ticks. Row 5's PlayerFromShip stores where the ship ended
// before the last talk.
const ROUTE_SCRIPT_DATA CScenario111Data = {
    .Player = 0,
    .StepCount = 6,
    .Steps = {
        {Music(7), Background(5), Title(1, 1, 14, 1, 13), Ticks(0)},
        {Entry(-256, 150), Talk<CCharacterControler1011>()},
        {Ship(), Wave<CScenarioEControlerOsheR01>(), Ticks(9840)},
        {Talk<CCharacterControler1012>()},
        {Music(3), Ship(), Fight<CBossControlerKR1a>(CharacterChar)},
        {PlayerFromShip(), Talk<CCharacterControler1013>()},
    }};

// StepCount must match the rows written: rows past it are never run, and a missing row would run
// as four None actions.
const ROUTE_SCRIPT_DATA CScenario112Data = {
    .Player = 0,
    .StepCount = 5,
    .Steps = {
        {Music(8), Background(8), Title(2, 1, 15, 1, 14), Ticks(360)},
        {Wave<CScenarioEControlerCahaR01>(), Ticks(7200)},
        {Talk<CCharacterControler1021>()},
        {Music(6), Ship(), Fight<CBossControlerKR2a>(CharacterGasper)},
        {Talk<CCharacterControler1022>()},
    }};

// Same shape as the stage before: title and 360 ticks, wave and 7200 ticks, talk, a fight at Arc's
// entry, then talk.
const ROUTE_SCRIPT_DATA CScenario113Data = {
    .Player = 0,
    .StepCount = 5,
    .Steps = {
        {Music(9), Background(7), Title(3, 1, 16, 1, 15), Ticks(360)},
        {Wave<CScenarioEControlerNaskR01>(), Ticks(7200)},
        {Talk<CCharacterControler1031>()},
        {Music(2), Ship(), Fight<CBossControlerKR3a>(CharacterArc)},
        {Talk<CCharacterControler1032>()},
    }};

// Only 60 ticks follow the title here, against 360 in the stages before.
const ROUTE_SCRIPT_DATA CScenario114Data = {
    .Player = 0,
    .StepCount = 5,
    .Steps = {
        {Music(10), Background(6), Title(4, 1, 17, 1, 16), Ticks(60)},
        {Wave<CScenarioEControlerSkyR01>(), Ticks(7200)},
        {Talk<CCharacterControler1041>()},
        {Music(5), Ship(), Fight<CBossControlerKR4a>(CharacterKecha)},
        {Talk<CCharacterControler1042>()},
    }};

// No wave: the title row goes straight into a talk. Two fights follow, each after Ship, one at
// Arc's entry and one at Char's.
const ROUTE_SCRIPT_DATA CScenario115Data = {
    .Player = 0,
    .StepCount = 5,
    .Steps = {
        {Music(11), Background(9), Title(9, 1, 18, 1, 17), Talk<CCharacterControler1051>()},
        {Music(2), Ship(), Fight<CBossControlerKR5a>(CharacterArc)},
        {Talk<CCharacterControler1052>()},
        {Music(4), Ship(), Fight<CBossControlerKR5b>(CharacterChar)},
        {Talk<CCharacterControler1053>()},
    }};

// Player 2's route; rows 3 and 5 take the entry from the ship before talking, so the entry follows
// wherever the ship ended.
const ROUTE_SCRIPT_DATA CScenario121Data = {
    .Player = 2,
    .StepCount = 6,
    .Steps = {
        {Music(7), Background(5), Title(1, 1, 19, 2, 18), Ticks(0)},
        {Talk<CCharacterControler1111>()},
        {Ship(), Wave<CScenarioEControlerOsheR01>(), Ticks(9840)},
        {PlayerFromShip(), Talk<CCharacterControler1112>()},
        {Music(5), Ship(), Fight<CBossControlerCR1a>(CharacterKecha)},
        {PlayerFromShip(), Talk<CCharacterControler1113>()},
    }};

// Player 2 again, on the same music, background, wave and fight entry as CScenario112, with its
// own talks and boss.
const ROUTE_SCRIPT_DATA CScenario122Data = {
    .Player = 2,
    .StepCount = 5,
    .Steps = {
        {Music(8), Background(8), Title(2, 1, 21, 1, 19), Ticks(360)},
        {Wave<CScenarioEControlerCahaR01>(), Ticks(7200)},
        {Talk<CCharacterControler1121>()},
        {Music(6), Ship(), Fight<CBossControlerCR2a>(CharacterGasper)},
        {Talk<CCharacterControler1122>()},
    }};

const ROUTE_SCRIPT_DATA CScenario123Data = {
    .Player = 2,
    .StepCount = 5,
    .Steps = {
        {Music(9), Background(7), Title(3, 1, 22, 1, 20), Ticks(360)},
        {Wave<CScenarioEControlerNaskR01>(), Ticks(7200)},
        {Talk<CCharacterControler1131>()},
        {Music(2), Ship(), Fight<CBossControlerCR3a>(CharacterArc)},
        {Talk<CCharacterControler1132>()},
    }};

// Like CScenario115, a talk leads into two fights, the second at Kay's entry.
const ROUTE_SCRIPT_DATA CScenario124Data = {
    .Player = 2,
    .StepCount = 5,
    .Steps = {
        {Music(11), Background(9), Title(9, 1, 23, 1, 21), Talk<CCharacterControler1141>()},
        {Music(2), Ship(), Fight<CBossControlerCR4a>(CharacterArc)},
        {Talk<CCharacterControler1142>()},
        {Music(4), Ship(), Fight<CBossControlerCR4b>(CharacterKay)},
        {Talk<CCharacterControler1143>()},
    }};

// Player 1's route opens with the background and wave that the other routes use in their second
// stage.
const ROUTE_SCRIPT_DATA CScenario131Data = {
    .Player = 1,
    .StepCount = 5,
    .Steps = {
        {Music(8), Background(8), Title(1, 1, 24, 1, 22), Ticks(360)},
        {Wave<CScenarioEControlerCahaR01>(), Ticks(7200)},
        {Talk<CCharacterControler1211>()},
        {Music(6), Ship(), Fight<CBossControlerAR1a>(CharacterGasper)},
        {Talk<CCharacterControler1212>()},
    }};

const ROUTE_SCRIPT_DATA CScenario132Data = {
    .Player = 1,
    .StepCount = 5,
    .Steps = {
        {Music(9), Background(7), Title(2, 1, 25, 1, 23), Ticks(360)},
        {Wave<CScenarioEControlerNaskR01>(), Ticks(7200)},
        {Talk<CCharacterControler1221>()},
        {Music(1), Ship(), Fight<CBossControlerAR2a>(CharacterKay)},
        {Talk<CCharacterControler1222>()},
    }};

// The fight stands at entry 6, CharacterArcCopy1, not at Arc's own entry 1.
const ROUTE_SCRIPT_DATA CScenario133Data = {
    .Player = 1,
    .StepCount = 5,
    .Steps = {
        {Music(10), Background(6), Title(3, 1, 26, 1, 24), Ticks(360)},
        {Wave<CScenarioEControlerSkyR01>(), Ticks(7200)},
        {Talk<CCharacterControler1231>()},
        {Music(2), Ship(), Fight<CBossControlerAR3a>(CharacterArcCopy1)},
        {Talk<CCharacterControler1232>()},
    }};

// Only three rows: the title leads into a talk, then one fight and a closing talk.
const ROUTE_SCRIPT_DATA CScenario134Data = {
    .Player = 1,
    .StepCount = 3,
    .Steps = {
        {Music(10), Background(6), Title(4, 1, 27, 1, 25), Talk<CCharacterControler1241>()},
        {Music(5), Ship(), Fight<CBossControlerAR4a>(CharacterKecha)},
        {Talk<CCharacterControler1242>()},
    }};

// Row 2 fades out and in over 30 frames. Row 3 makes the next talk without waiting, switches the
// background behind it and waits 60 ticks. Row 4 changes the music and only then waits on that
// talk.
const ROUTE_SCRIPT_DATA CScenario135Data = {
    .Player = 1,
    .StepCount = 9,
    .Steps = {
        {Background(10), Title(9, 1, 28, 1, 26), Ticks(360)},
        {Talk<CCharacterControler1251>()},
        {FadeOutIn(30), Ticks(60)},
        {MakeTalk<CCharacterControler1252>(), Background(9), Ticks(60)},
        {Music(11), WaitTalk()},
        {Music(1), Ship(), Fight<CBossControlerAR5a>(CharacterKay)},
        {Talk<CCharacterControler1253>()},
        {Music(4), Ship(), Fight<CBossControlerAR5b>(CharacterChar)},
        {Talk<CCharacterControler1254>()},
    }};
