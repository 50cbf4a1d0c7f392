#include "game/boss/bossphases.h"

#include "game/boss/boss_char.h"
#include "game/core/system.h"

// Each family fills the makers of its rows; a row still without one makes nothing.
std::array<BOSS_PHASE_ROW, NumBossPhaseIds> BossPhaseTable = {{
    // 0 to 31: Kay
    {nullptr, "CBoss001"},  // 0
    {nullptr, "CBoss002"},  // 1
    {nullptr, "CBoss003"},  // 2
    {nullptr, "CBoss004"},  // 3
    {nullptr, "CBoss005"},  // 4
    {nullptr, "CBoss006"},  // 5
    {nullptr, "CBoss007"},  // 6
    {nullptr, "CBoss008"},  // 7
    {nullptr, "CBoss009"},  // 8
    {nullptr, "CBoss010"},  // 9
    {nullptr, "CBoss011"},  // 10
    {nullptr, "CBoss012"},  // 11
    {nullptr, "CBoss013"},  // 12
    {nullptr, "CBoss014"},  // 13
    {nullptr, "CBoss015"},  // 14
    {nullptr, "CBoss016"},  // 15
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
    {nullptr, "CBoss101"},  // 32
    {nullptr, "CBoss102"},  // 33
    {nullptr, "CBoss103"},  // 34
    {nullptr, "CBoss104"},  // 35
    {nullptr, "CBoss105"},  // 36
    {nullptr, "CBoss106"},  // 37
    {nullptr, "CBoss107"},  // 38
    {nullptr, "CBoss108"},  // 39
    {nullptr, "CBoss109"},  // 40
    {nullptr, "CBoss110"},  // 41
    {nullptr, "CBoss111"},  // 42
    {nullptr, "CBoss112"},  // 43
    {nullptr, "CBoss113"},  // 44
    {nullptr, "CBoss120"},  // 45
    {nullptr, "CBoss121"},  // 46
    {nullptr, "CBoss122"},  // 47
    {nullptr, "CBoss123"},  // 48
    {nullptr, "CBoss124"},  // 49
    {nullptr, "CBoss130"},  // 50
    {nullptr, "CBoss131"},  // 51
    {nullptr, "CBoss133"},  // 52
    {nullptr, "CBoss134"},  // 53
    {nullptr, "CBoss135"},  // 54
    {nullptr, "CBoss114"},  // 55
    {},  // 56
    {},  // 57
    {},  // 58
    {},  // 59
    {},  // 60
    {},  // 61
    {},  // 62
    {},  // 63
    // 64 to 95: Char
    {MakeBossPhase<CBoss201>, "CBoss201"},  // 64
    {MakeBossPhase<CBoss202>, "CBoss202"},  // 65
    {MakeBossPhase<CBoss203>, "CBoss203"},  // 66
    {MakeBossPhase<CBoss204>, "CBoss204"},  // 67
    {MakeBossPhase<CBoss205>, "CBoss205"},  // 68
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
    {nullptr, "CBoss301"},  // 96
    {nullptr, "CBoss302"},  // 97
    {nullptr, "CBoss303"},  // 98
    {nullptr, "CBoss304"},  // 99
    {nullptr, "CBoss305"},  // 100
    {nullptr, "CBoss306"},  // 101
    {nullptr, "CBoss307"},  // 102
    {nullptr, "CBoss308"},  // 103
    {nullptr, "CBoss309"},  // 104
    {nullptr, "CBoss310"},  // 105
    {nullptr, "CBoss311"},  // 106
    {nullptr, "CBoss312"},  // 107
    {nullptr, "CBoss313"},  // 108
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
    {nullptr, "CBoss401"},  // 128
    {nullptr, "CBoss402"},  // 129
    {nullptr, "CBoss403"},  // 130
    {nullptr, "CBoss404"},  // 131
    {nullptr, "CBoss405"},  // 132
    {nullptr, "CBoss406"},  // 133
    {nullptr, "CBoss407"},  // 134
    {nullptr, "CBoss408"},  // 135
    {nullptr, "CBoss409"},  // 136
    {nullptr, "CBoss410"},  // 137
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
    {nullptr, "CBoss601"},  // 160
    {nullptr, "CBoss602"},  // 161
    {nullptr, "CBoss615"},  // 162
    {nullptr, "CBoss604"},  // 163
    {nullptr, "CBoss605"},  // 164
    {nullptr, "CBoss606"},  // 165
    {nullptr, "CBoss607"},  // 166
    {nullptr, "CBoss611"},  // 167
    {nullptr, "CBoss616"},  // 168
    {nullptr, "CBoss617"},  // 169
    {nullptr, "CBoss618"},  // 170
    {nullptr, "CBoss619"},  // 171
    {nullptr, "CBoss620"},  // 172
    {nullptr, "CBoss621"},  // 173
    {nullptr, "CBoss622"},  // 174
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
    {nullptr, "CBoss501"},  // 192
    {nullptr, "CBoss502"},  // 193
    {nullptr, "CBoss503"},  // 194
    {nullptr, "CBoss504"},  // 195
    {nullptr, "CBoss505"},  // 196
    {nullptr, "CBoss506"},  // 197
    {nullptr, "CBoss521"},  // 198
    {nullptr, "CBoss508"},  // 199
    {nullptr, "CBoss520"},  // 200
    {nullptr, "CBoss510"},  // 201
    {nullptr, "CBoss506"},  // 202
    {nullptr, "CBoss506"},  // 203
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
    {nullptr, "CBoss701"},  // 224
    {nullptr, "CBoss702"},  // 225
    {nullptr, "CBoss703"},  // 226
    {nullptr, "CBoss704"},  // 227
    {nullptr, "CBoss705"},  // 228
    {nullptr, "CBoss707"},  // 229
    {nullptr, "CBoss706"},  // 230
    {nullptr, "CBoss708"},  // 231
    {nullptr, "CBoss709"},  // 232
    {nullptr, "CBoss710"},  // 233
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

CBoss* CreateBossPhase(int32_t x, int32_t y, int32_t phaseId) {
  // Only the ids 0 to 255 have a save record.
  if (phaseId < 0 || phaseId >= NumBossPhaseIds) return nullptr;
  CBoss* phase = nullptr;
  if (BossPhaseTable[phaseId].Make) phase = BossPhaseTable[phaseId].Make(float(x), float(y), phaseId);
  Game->GameSystem->SaveData->AddChallenge(phaseId);
  return phase;
}
