/*
 * Maps each of the 256 phase ids to a function that makes its boss-phase class, through a table
 * split into blocks of 32 ids per family, and makes phases on request. Unfilled rows are
 * value-initialised, so their maker and name are null and they make nothing. Ids within a block
 * need not follow the class numbers, and a class may sit on several ids, as CBoss506 does on 197,
 * 202 and 203. Each instance receives the id of the row it came from. Row 198 makes the Sheep main
 * whose body 0 runs the long edge route; row 200 makes the one whose body 0 makes a single short
 * dash.
 */
#include "game/boss/bossphases.h"

#include "game/boss/boss_arc.h"
#include "game/boss/boss_arc_clones.h"
#include "game/boss/boss_char.h"
#include "game/boss/boss_charex.h"
#include "game/boss/boss_fel.h"
#include "game/boss/boss_gasper.h"
#include "game/boss/boss_kay.h"
#include "game/boss/boss_kecha.h"
#include "game/boss/boss_sheep.h"
#include "game/core/system.h"

// Each family fills the makers of its rows; a row still without one makes nothing.
std::array<BOSS_PHASE_ROW, NumBossPhaseIds> BossPhaseTable = {{
    // 0 to 31: Kay
    BOSS_PHASE(CBoss001),  // 0
    BOSS_PHASE(CBoss002),  // 1
    BOSS_PHASE(CBoss003),  // 2
    BOSS_PHASE(CBoss004),  // 3
    BOSS_PHASE(CBoss005),  // 4
    BOSS_PHASE(CBoss006),  // 5
    BOSS_PHASE(CBoss007),  // 6
    BOSS_PHASE(CBoss008),  // 7
    BOSS_PHASE(CBoss009),  // 8
    BOSS_PHASE(CBoss010),  // 9
    BOSS_PHASE(CBoss011),  // 10
    BOSS_PHASE(CBoss012),  // 11
    BOSS_PHASE(CBoss013),  // 12
    BOSS_PHASE(CBoss014),  // 13
    BOSS_PHASE(CBoss015),  // 14
    BOSS_PHASE(CBoss016),  // 15
    {},  // 16
    {},  // 17
    {},  // 18
    {},  // 19
    {},  // 20
    {},  // 21
    {},  // 22
    {},  // 23
    {},  // 24
    {},  // 25
    {},  // 26
    {},  // 27
    {},  // 28
    {},  // 29
    {},  // 30
    {},  // 31
    // 32 to 63: Arc
    BOSS_PHASE(CBoss101),  // 32
    BOSS_PHASE(CBoss102),  // 33
    BOSS_PHASE(CBoss103),  // 34
    BOSS_PHASE(CBoss104),  // 35
    BOSS_PHASE(CBoss105),  // 36
    BOSS_PHASE(CBoss106),  // 37
    BOSS_PHASE(CBoss107),  // 38
    BOSS_PHASE(CBoss108),  // 39
    BOSS_PHASE(CBoss109),  // 40
    BOSS_PHASE(CBoss110),  // 41
    BOSS_PHASE(CBoss111),  // 42
    BOSS_PHASE(CBoss112),  // 43
    BOSS_PHASE(CBoss113),  // 44
    BOSS_PHASE(CBoss120),  // 45
    BOSS_PHASE(CBoss121),  // 46
    BOSS_PHASE(CBoss122),  // 47
    BOSS_PHASE(CBoss123),  // 48
    BOSS_PHASE(CBoss124),  // 49
    BOSS_PHASE(CBoss130),  // 50
    BOSS_PHASE(CBoss131),  // 51
    BOSS_PHASE(CBoss133),  // 52
    BOSS_PHASE(CBoss134),  // 53
    BOSS_PHASE(CBoss135),  // 54
    BOSS_PHASE(CBoss114),  // 55
    {},  // 56
    {},  // 57
    {},  // 58
    {},  // 59
    {},  // 60
    {},  // 61
    {},  // 62
    {},  // 63
    // 64 to 95: Char
    BOSS_PHASE(CBoss201),  // 64
    BOSS_PHASE(CBoss202),  // 65
    BOSS_PHASE(CBoss203),  // 66
    BOSS_PHASE(CBoss204),  // 67
    BOSS_PHASE(CBoss205),  // 68
    {},  // 69
    {},  // 70
    {},  // 71
    {},  // 72
    {},  // 73
    {},  // 74
    {},  // 75
    {},  // 76
    {},  // 77
    {},  // 78
    {},  // 79
    {},  // 80
    {},  // 81
    {},  // 82
    {},  // 83
    {},  // 84
    {},  // 85
    {},  // 86
    {},  // 87
    {},  // 88
    {},  // 89
    {},  // 90
    {},  // 91
    {},  // 92
    {},  // 93
    {},  // 94
    {},  // 95
    // 96 to 127: Kecha
    BOSS_PHASE(CBoss301),  // 96
    BOSS_PHASE(CBoss302),  // 97
    BOSS_PHASE(CBoss303),  // 98
    BOSS_PHASE(CBoss304),  // 99
    BOSS_PHASE(CBoss305),  // 100
    BOSS_PHASE(CBoss306),  // 101
    BOSS_PHASE(CBoss307),  // 102
    BOSS_PHASE(CBoss308),  // 103
    BOSS_PHASE(CBoss309),  // 104
    BOSS_PHASE(CBoss310),  // 105
    BOSS_PHASE(CBoss311),  // 106
    BOSS_PHASE(CBoss312),  // 107
    BOSS_PHASE(CBoss313),  // 108
    {},  // 109
    {},  // 110
    {},  // 111
    {},  // 112
    {},  // 113
    {},  // 114
    {},  // 115
    {},  // 116
    {},  // 117
    {},  // 118
    {},  // 119
    {},  // 120
    {},  // 121
    {},  // 122
    {},  // 123
    {},  // 124
    {},  // 125
    {},  // 126
    {},  // 127
    // 128 to 159: Gasper
    BOSS_PHASE(CBoss401),  // 128
    BOSS_PHASE(CBoss402),  // 129
    BOSS_PHASE(CBoss403),  // 130
    BOSS_PHASE(CBoss404),  // 131
    BOSS_PHASE(CBoss405),  // 132
    BOSS_PHASE(CBoss406),  // 133
    BOSS_PHASE(CBoss407),  // 134
    BOSS_PHASE(CBoss408),  // 135
    BOSS_PHASE(CBoss409),  // 136
    BOSS_PHASE(CBoss410),  // 137
    {},  // 138
    {},  // 139
    {},  // 140
    {},  // 141
    {},  // 142
    {},  // 143
    {},  // 144
    {},  // 145
    {},  // 146
    {},  // 147
    {},  // 148
    {},  // 149
    {},  // 150
    {},  // 151
    {},  // 152
    {},  // 153
    {},  // 154
    {},  // 155
    {},  // 156
    {},  // 157
    {},  // 158
    {},  // 159
    // 160 to 191: Char's extra form
    BOSS_PHASE(CBoss601),  // 160
    BOSS_PHASE(CBoss602),  // 161
    BOSS_PHASE(CBoss615),  // 162
    BOSS_PHASE(CBoss604),  // 163
    BOSS_PHASE(CBoss605),  // 164
    BOSS_PHASE(CBoss606),  // 165
    BOSS_PHASE(CBoss607),  // 166
    BOSS_PHASE(CBoss611),  // 167
    BOSS_PHASE(CBoss616),  // 168
    BOSS_PHASE(CBoss617),  // 169
    BOSS_PHASE(CBoss618),  // 170
    BOSS_PHASE(CBoss619),  // 171
    BOSS_PHASE(CBoss620),  // 172
    BOSS_PHASE(CBoss621),  // 173
    BOSS_PHASE(CBoss622),  // 174
    {},  // 175
    {},  // 176
    {},  // 177
    {},  // 178
    {},  // 179
    {},  // 180
    {},  // 181
    {},  // 182
    {},  // 183
    {},  // 184
    {},  // 185
    {},  // 186
    {},  // 187
    {},  // 188
    {},  // 189
    {},  // 190
    {},  // 191
    // 192 to 223: Sheep
    BOSS_PHASE(CBoss501),  // 192
    BOSS_PHASE(CBoss502),  // 193
    BOSS_PHASE(CBoss503),  // 194
    BOSS_PHASE(CBoss504),  // 195
    BOSS_PHASE(CBoss505),  // 196
    BOSS_PHASE(CBoss506),  // 197
    BOSS_PHASE(CBoss521),  // 198
    BOSS_PHASE(CBoss508),  // 199
    BOSS_PHASE(CBoss520),  // 200
    BOSS_PHASE(CBoss510),  // 201
    BOSS_PHASE(CBoss506),  // 202
    BOSS_PHASE(CBoss506),  // 203
    {},  // 204
    {},  // 205
    {},  // 206
    {},  // 207
    {},  // 208
    {},  // 209
    {},  // 210
    {},  // 211
    {},  // 212
    {},  // 213
    {},  // 214
    {},  // 215
    {},  // 216
    {},  // 217
    {},  // 218
    {},  // 219
    {},  // 220
    {},  // 221
    {},  // 222
    {},  // 223
    // 224 to 255: Fel
    BOSS_PHASE(CBoss701),  // 224
    BOSS_PHASE(CBoss702),  // 225
    BOSS_PHASE(CBoss703),  // 226
    BOSS_PHASE(CBoss704),  // 227
    BOSS_PHASE(CBoss705),  // 228
    BOSS_PHASE(CBoss707),  // 229
    BOSS_PHASE(CBoss706),  // 230
    BOSS_PHASE(CBoss708),  // 231
    BOSS_PHASE(CBoss709),  // 232
    BOSS_PHASE(CBoss710),  // 233
    {},  // 234
    {},  // 235
    {},  // 236
    {},  // 237
    {},  // 238
    {},  // 239
    {},  // 240
    {},  // 241
    {},  // 242
    {},  // 243
    {},  // 244
    {},  // 245
    {},  // 246
    {},  // 247
    {},  // 248
    {},  // 249
    {},  // 250
    {},  // 251
    {},  // 252
    {},  // 253
    {},  // 254
    {},  // 255
}};

// The fight controller and the practice runner each call this once per phase and treat null as a
// phase to pass over or as nothing to play. Negative ids and ids of 256 or more are refused before
// the table is indexed, since std::array's operator[] does no bounds check.
CBoss* CreateBossPhase(int32_t x, int32_t y, int32_t phaseId) {
  // Only the ids 0 to 255 have a save record.
  if (phaseId < 0 || phaseId >= NumBossPhaseIds) return nullptr;
  // Stays null for a row without a maker, and also when the maker's new finds the enemy list full.
  CBoss* phase = nullptr;
  // The id goes to the constructor so the phase can report it later; the controller reads it back
  // for the save record when it settles the phase.
  if (BossPhaseTable[phaseId].Make) phase = BossPhaseTable[phaseId].Make(float(x), float(y), phaseId);
  // Counted after the attempt, whatever it gave. An in-range id whose row has no maker, or whose
  // phase could not be placed, still adds a challenge; an out-of-range id, returned above, adds
  // none.
  Game->GameSystem->SaveData->AddChallenge(phaseId);
  // The controller sets its missing flag from this value, so a null here leads to no sound, item
  // or record, unlike a phase that is made and later dies.
  return phase;
}
