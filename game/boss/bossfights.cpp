/*
 * Holds the fight lists as a table of 46 rows. Each row pairs a controller class name with its
 * phase ids written as text and a function that makes that class. A controller's constructor
 * passes its own class name to Fill, which finds the row with FindBossFight and pushes the parsed
 * ids in order, marking where the extra phases begin. The R rows have empty text, so their
 * controllers get no ids and end on their first Move.
 */
#include "game/boss/bossfights.h"


namespace {

// One instance per class gives each row a plain function pointer that news the controller at (x,
// y).
template <class T>
CBossControler* MakeFight(float x, float y) {
  return new T(x, y);
}

}  // namespace

// Rows are searched in order and names are compared exactly, so if a name appeared twice, only its
// first row would ever be found.
const BOSS_FIGHT BossFightTable[NumBossFights] = {
    {"CBossControlerKN1a", "65 66 67 | 64", MakeFight<CBossControlerKN1a>},
    {"CBossControlerKN2a", "128 129 130 137 | 131 132 133 134", MakeFight<CBossControlerKN2a>},
    {"CBossControlerKN3a", "32 33 35 44 | 34 40 50", MakeFight<CBossControlerKN3a>},
    {"CBossControlerKN4a", "98 101 102 100 106 | 99 105 107 104", MakeFight<CBossControlerKN4a>},
    {"CBossControlerKN5a", "36 41 43 37 46 | 38 51 52 55", MakeFight<CBossControlerKN5a>},
    {"CBossControlerKN5b", "165 163 161 169 170 171 | 166 160 168 172", MakeFight<CBossControlerKN5b>},
    {"CBossControlerCN1a", "98 97 108 | 99 96", MakeFight<CBossControlerCN1a>},
    {"CBossControlerCN2a", "129 130 131 135 | 132 133 134 137", MakeFight<CBossControlerCN2a>},
    {"CBossControlerCN3a", "34 35 36 39 | 32 40 42", MakeFight<CBossControlerCN3a>},
    {"CBossControlerCN4a", "38 43 37 45 53 | 41 47 54", MakeFight<CBossControlerCN4a>},
    {"CBossControlerCN4b", "1 9 8 11 6 | 15 4 5", MakeFight<CBossControlerCN4b>},
    {"CBossControlerAN1a", "128 132 135 | 129 133 136", MakeFight<CBossControlerAN1a>},
    {"CBossControlerAN2a", "2 0 3 10 | 7 13", MakeFight<CBossControlerAN2a>},
    {"CBossControlerAN3a", "45 46 47 | 49 48", MakeFight<CBossControlerAN3a>},
    {"CBossControlerAN4a", "8 11 12 | 4 15 1 14", MakeFight<CBossControlerAN4a>},
    {"CBossControlerAN4b", "166 164 173 165 160 174 | 163 169 162 168 167", MakeFight<CBossControlerAN4b>},
    {"CBossControlerKE1a", "192 193 195 198 201", MakeFight<CBossControlerKE1a>},
    {"CBossControlerKE2a", "224 225 226 227 231 229", MakeFight<CBossControlerKE2a>},
    {"CBossControlerCE1a", "193 194 196 197 200", MakeFight<CBossControlerCE1a>},
    {"CBossControlerCE2a", "226 227 228 230 231 232", MakeFight<CBossControlerCE2a>},
    {"CBossControlerAE1a", "192 194 195 197 199", MakeFight<CBossControlerAE1a>},
    {"CBossControlerAE2a", "224 225 228 230 231 233", MakeFight<CBossControlerAE2a>},
    {"CBossControlerAE3a", "101 102 105 107 103", MakeFight<CBossControlerAE3a>},
    {"CBossControlerKR1a", "", MakeFight<CBossControlerKR1a>},
    {"CBossControlerKR2a", "", MakeFight<CBossControlerKR2a>},
    {"CBossControlerKR3a", "", MakeFight<CBossControlerKR3a>},
    {"CBossControlerKR4a", "", MakeFight<CBossControlerKR4a>},
    {"CBossControlerKR5a", "", MakeFight<CBossControlerKR5a>},
    {"CBossControlerKR5b", "", MakeFight<CBossControlerKR5b>},
    {"CBossControlerCR1a", "", MakeFight<CBossControlerCR1a>},
    {"CBossControlerCR2a", "", MakeFight<CBossControlerCR2a>},
    {"CBossControlerCR3a", "", MakeFight<CBossControlerCR3a>},
    {"CBossControlerCR4a", "", MakeFight<CBossControlerCR4a>},
    {"CBossControlerCR4b", "", MakeFight<CBossControlerCR4b>},
    {"CBossControlerAR1a", "", MakeFight<CBossControlerAR1a>},
    {"CBossControlerAR2a", "", MakeFight<CBossControlerAR2a>},
    {"CBossControlerAR3a", "", MakeFight<CBossControlerAR3a>},
    {"CBossControlerAR4a", "", MakeFight<CBossControlerAR4a>},
    {"CBossControlerAR5a", "", MakeFight<CBossControlerAR5a>},
    {"CBossControlerAR5b", "", MakeFight<CBossControlerAR5b>},
    {"CBossControler000", "32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54", MakeFight<CBossControler000>},
    {"CBossControler100", "64 65 66 67", MakeFight<CBossControler100>},
    {"CBossControler200", "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", MakeFight<CBossControler200>},
    {"CBossControler300", "96 97 98 99 100 101 102 103 104 105 106 107 108", MakeFight<CBossControler300>},
    {"CBossControler400", "128 129 130 131 132 133 134 135 136 137", MakeFight<CBossControler400>},
    {"CBossControler600", "160 161 162 163 164 165 166 167 168 169 170 171 172 173 174", MakeFight<CBossControler600>},
};

// A linear scan over every row; a name that matches no row gives null.
const BOSS_FIGHT* FindBossFight(std::string_view name) {
  for (const BOSS_FIGHT& fight : BossFightTable) {
    if (name == fight.Name) return &fight;
  }
  return nullptr;
}

void CBossControler::Fill(std::string_view className) {
  const BOSS_FIGHT* fight = FindBossFight(className);
  // An unknown class name leaves the list empty, which the controller's Move treats as a fight
  // with nothing to play.
  if (!fight) return;
  // -1 means no digit has been read since the last separator, so runs of spaces, or a space before
  // the bar, push nothing.
  int id = -1;
  // The loop also reads the terminator itself, so the last id is pushed when the NUL is reached,
  // and only then does the loop break.
  for (const char* c = fight->PhaseIds;; ++c) {
    if (*c >= '0' && *c <= '9') {
      id = (id < 0 ? 0 : id * 10) + (*c - '0');
      continue;
    }
    // Any non-digit ends the current id. For "65 66 67 | 64" this pushes 65, 66 and 67, sets the
    // extra mark to 3 on the bar, then pushes 64 at the NUL, giving PhaseCount 4.
    if (id >= 0) Push(uint8_t(id));
    id = -1;
    // The pending id is pushed above before this test, so "67|64" marks the same place as "67 |
    // 64".
    if (*c == '|') MarkExtra();
    if (*c == '\0') break;
  }
}
