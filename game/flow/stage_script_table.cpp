// What each stage of the story routes shows and fights.
#include "game/boss/bossfights.h"
#include "game/flow/stage_scripts.h"
#include "game/story/stage_cutscenes.h"

namespace {

template <class T>
CTask* Director() {
  return new T();
}

template <class T>
CTask* Fight(float x, float y) {
  return new T(x, y);
}

constexpr STAGE_FIGHT NoFight = {nullptr, ARRIVE_NONE, nullptr};

}  // namespace

// Position entry, subtitle row, subtitle lines, title row, track, music-title row.
const ARRIVAL_DATA ArrivalTable[NUM_ARRIVING_CHARACTERS] = {
    {0, 0, 1, 0, 1, 0},   // Kay
    {2, 1, 2, 1, 3, 1},   // Char
    {1, 2, 1, 2, 2, 4},   // Arc
    {6, 2, 1, 2, 2, 4},   // Arc's first copy
    {4, 3, 1, 3, 6, 2},   // Gasper
    {3, 4, 1, 4, 5, 3},   // Kecha
    {5, 5, 1, 5, 15, 6},  // Sheep
    {2, 6, 1, 6, 4, 5},   // Char in her second form
    {9, 7, 1, 7, 16, 7},  // Fel
};

// Player entry, stage row, background; first fight; second fight; normal exit; surprise, extra stage row,
// extra fight, extra exit, whether the extra arrival marks the extra part.
const STAGE_SCRIPT_DATA CScenario011Data = {
    0, 1, 10,
    {Director<CCharacterControlerKaCh>, ARRIVE_CHAR, Fight<CBossControlerKN1a>},
    NoFight,
    Director<CCharacterControlerKaEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario012Data = {
    0, 2, 8,
    {Director<CCharacterControlerKaGa>, ARRIVE_GASPER, Fight<CBossControlerKN2a>},
    NoFight,
    Director<CCharacterControlerKaEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario013Data = {
    0, 3, 7,
    {Director<CCharacterControlerKaAr>, ARRIVE_ARC, Fight<CBossControlerKN3a>},
    NoFight,
    Director<CCharacterControlerKaEd>,
    Director<CCharacterControlerKaHm>, 7,
    {Director<CCharacterControlerKaAu>, ARRIVE_SHEEP, Fight<CBossControlerKE1a>},
    Director<CCharacterControlerKaEd>, true};

const STAGE_SCRIPT_DATA CScenario014Data = {
    0, 4, 6,
    {Director<CCharacterControlerKaKe>, ARRIVE_KECHA, Fight<CBossControlerKN4a>},
    NoFight,
    Director<CCharacterControlerKaEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario015Data = {
    0, 5, 9,
    {Director<CCharacterControlerKaAr>, ARRIVE_ARC, Fight<CBossControlerKN5a>},
    {Director<CCharacterControlerKaCx>, ARRIVE_CHAR_EX, Fight<CBossControlerKN5b>},
    Director<CCharacterControlerKaLs>,
    Director<CCharacterControlerKaHm>, 8,
    {Director<CCharacterControlerKaFe>, ARRIVE_FEL, Fight<CBossControlerKE2a>},
    Director<CCharacterControlerKaLs>, false};

const STAGE_SCRIPT_DATA CScenario021Data = {
    2, 1, 10,
    {Director<CCharacterControlerChKe>, ARRIVE_KECHA, Fight<CBossControlerCN1a>},
    NoFight,
    Director<CCharacterControlerChEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario022Data = {
    2, 2, 7,
    {Director<CCharacterControlerChGa>, ARRIVE_GASPER, Fight<CBossControlerCN2a>},
    NoFight,
    Director<CCharacterControlerChEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario023Data = {
    2, 3, 7,
    {Director<CCharacterControlerChAr>, ARRIVE_ARC, Fight<CBossControlerCN3a>},
    NoFight,
    Director<CCharacterControlerChEd>,
    Director<CCharacterControlerChHm>, 7,
    {Director<CCharacterControlerChAu>, ARRIVE_SHEEP, Fight<CBossControlerCE1a>},
    Director<CCharacterControlerChEd>, true};

const STAGE_SCRIPT_DATA CScenario024Data = {
    2, 4, 9,
    {Director<CCharacterControlerChAr>, ARRIVE_ARC, Fight<CBossControlerCN4a>},
    {Director<CCharacterControlerChKa>, ARRIVE_KAY, Fight<CBossControlerCN4b>},
    Director<CCharacterControlerChLs>,
    Director<CCharacterControlerChHm>, 8,
    {Director<CCharacterControlerChFe>, ARRIVE_FEL, Fight<CBossControlerCE2a>},
    Director<CCharacterControlerChLs>, false};

const STAGE_SCRIPT_DATA CScenario031Data = {
    1, 1, 8,
    {Director<CCharacterControlerArGa>, ARRIVE_GASPER, Fight<CBossControlerAN1a>},
    NoFight,
    Director<CCharacterControlerArEd>,
    nullptr, 0, NoFight, nullptr, false};

const STAGE_SCRIPT_DATA CScenario032Data = {
    1, 2, 7,
    {Director<CCharacterControlerArKa>, ARRIVE_KAY, Fight<CBossControlerAN2a>},
    NoFight,
    Director<CCharacterControlerArEd>,
    Director<CCharacterControlerArHm>, 7,
    {Director<CCharacterControlerArAu>, ARRIVE_SHEEP, Fight<CBossControlerAE1a>},
    Director<CCharacterControlerArEd>, false};

const STAGE_SCRIPT_DATA CScenario033Data = {
    1, 3, 6,
    {Director<CCharacterControlerArAr>, ARRIVE_ARC_COPY1, Fight<CBossControlerAN3a>},
    NoFight,
    Director<CCharacterControlerArEd>,
    Director<CCharacterControlerArHm>, 8,
    {Director<CCharacterControlerArKe>, ARRIVE_KECHA, Fight<CBossControlerAE3a>},
    Director<CCharacterControlerArEd>, true};

const STAGE_SCRIPT_DATA CScenario034Data = {
    1, 4, 9,
    {Director<CCharacterControlerArKa>, ARRIVE_KAY, Fight<CBossControlerAN4a>},
    {Director<CCharacterControlerArCx>, ARRIVE_CHAR_EX, Fight<CBossControlerAN4b>},
    Director<CCharacterControlerArEd>,
    Director<CCharacterControlerArHm>, 9,
    {Director<CCharacterControlerArFe>, ARRIVE_FEL, Fight<CBossControlerAE2a>},
    Director<CCharacterControlerArLs>, false};
