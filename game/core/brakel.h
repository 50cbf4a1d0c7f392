// The game object: it owns every resource, the fourteen task lists in which all game objects live, the
// frame timing objects and the input records, and runs the whole game once per frame: input, music and
// game clock, every list moved in a fixed order under the freeze bytes, and every list drawn in another
// fixed order. Everything else reaches it through the one global pointer `Game`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/catalogue.h"
#include "game/core/musiccontrol.h"
#include "game/core/playstate.h"
#include "game/core/system.h"
#include "game/core/timecontroler.h"
#include "libgame/game.h"
#include "libgame/input.h"
#include "libgame/task.h"
#include "libutil/random.h"
#include "platform/d3d9.h"

class CBitmapData;
class CBitmapFont;
class CMesh;
class CMover;
class CMusic;
class CMyShip;
class CSound;
class CSoundPlayer;
class CSpriteSheet;
class CTexture;

// Slot sizes of the task lists. Each is the size its family was laid out for, grown where the family's
// largest class needs more on 64-bit; every family class checks its fit with FitsSlot. The slot counts
// are capacities: a full list drops new objects.
inline constexpr uint32_t ShipSlotSize = 2096;  // laid out for 2060
inline constexpr uint32_t ShotSlotSize = 316;
inline constexpr uint32_t BulletSlotSize = 352;
inline constexpr uint32_t ItemSlotSize = 160;  // laid out for 144
inline constexpr uint32_t EffectSlotSize = 316;
inline constexpr uint32_t EnemySlotSize = 2048;
inline constexpr uint32_t SceneSlotSize = 5904;
inline constexpr uint32_t BackGroundSlotSize = 328;  // 164, grown for CBGControl05's eight layer handles
inline constexpr uint32_t PersonSlotSize = 4096;
inline constexpr uint32_t CutinSlotSize = 1000;
inline constexpr uint32_t ScenarioSlotSize = 276;
inline constexpr uint32_t SystemSlotSize = SYSTEM_SLOT_SIZE;
inline constexpr uint32_t BGEffectSlotSize = 128;
inline constexpr uint32_t SysEffectSlotSize = 128;

// A numbered resource slot: a bitmap data map (numbers 0, 1, 6, 7) or a sound effect (10 to 56 but 13).
// The others stay empty.
struct DATA_SLOT {
  CBitmapData* Map = nullptr;
  CSound* Sound = nullptr;
};

struct CHARACTER_POSITION {
  float X = 0;
  float Y = 0;
};

class CBrakel : public CGame, private IPlayStateHost {
 public:
  static constexpr const char* WindowTitle = "Vurna Oshe Delko - Ver 2011 summer -";

  // Loads every resource with the loading picture between the picture groups, then makes the task lists,
  // the frame timing objects and the input records. The play state and the first scene come with the
  // first Move.
  CBrakel();
  ~CBrakel() override;

  void Move() override;
  void Draw() override;
  void OnResetDevice() override;
  // One whole frame of its own: the loading picture with n progress marks.
  virtual void DrawLoading(int n);

  // Moves every task of the list once; a task whose Move returns false is deleted at once.
  static void MoveAll(CTaskList* list);
  static void DrawAll(CTaskList* list);
  // Clears the alive flag of every task of the list: each goes at its next Move. A missing list is let be.
  static void KillAll(CTaskList* list);
  // The value as `digits` decimal digits in the first number font at (x, y), opaque white.
  void DrawNumber(int32_t x, int32_t y, int32_t digits, int32_t value);

  // Hit tests, bulk operations on the bullet and enemy lists, the character choice and the positions of
  // the story characters. No hit registers while the game is paused, hidden or frozen.
  // The first task of the list in creation order (kind 99 skipped, killed tasks included) whose rectangle
  // overlaps mover's loses damage hit points; true when one did.
  bool HitTest(CMover* mover, CTaskList* list, int32_t damage);
  // The list tested follows the mover's kind: the ship (0) tests the bullets, a shot (1) the enemies,
  // kinds 3, 4 and 6 the ship list; an effect (5) hurts the bullets by 1 and the enemies by damage, and
  // reports no hit.
  bool HitBy(CMover* mover, int32_t kind, int32_t damage);
  bool HitBy(CMover* mover, int32_t kind) { return HitBy(mover, kind, 0); }
  // HitTest with damage 0 against the list of that kind.
  bool HitList(CMover* mover, int32_t kind);
  // Every task of the bullet list, whatever its kind, is killed and leaves a score item that flies to the
  // ship after a while.
  void BulletsToItems();
  // Every enemy bullet (kind 4) that the shot overlaps is killed and leaves a score item.
  void CancelBulletsByShot(CMover* shot);
  // Kills the small enemies that go with a boss phase.
  void KillBossLinked();
  // The chosen character (0 Char, 1 Kay, 2 Arc) with its slow gauge and bomb time.
  void SetCharacter(int c);
  // Start of a stage: the pause, hide and freeze bytes and the music state cleared.
  void ResetPlay();
  // Outlines the hit rectangle of every task of that kind in the list.
  void DrawHitBoxes(CTaskList* list, int32_t kind);
  // Direction from the first point to the second in turns, -0.5 to 0.5; 0.25 is down the screen.
  static float AngleTo(float x1, float y1, float x2, float y2);
  void SetKayPosition(float x, float y) { CharacterPosition[0] = {x, y}; }
  void SetArcPosition(float x, float y) { CharacterPosition[1] = {x, y}; }
  void SetCharPosition(float x, float y) { CharacterPosition[2] = {x, y}; }
  void SetKechaPosition(float x, float y) { CharacterPosition[3] = {x, y}; }
  void SetGasperPosition(float x, float y) { CharacterPosition[4] = {x, y}; }
  void SetSheepPosition(float x, float y) { CharacterPosition[5] = {x, y}; }
  void SetArcCopy1Position(float x, float y) { CharacterPosition[6] = {x, y}; }
  void SetArcCopy2Position(float x, float y) { CharacterPosition[7] = {x, y}; }
  void SetArcCopy3Position(float x, float y) { CharacterPosition[8] = {x, y}; }
  void SetFelPosition(float x, float y) { CharacterPosition[9] = {x, y}; }
  CHARACTER_POSITION GetKayPosition() const { return CharacterPosition[0]; }
  CHARACTER_POSITION GetArcPosition() const { return CharacterPosition[1]; }
  CHARACTER_POSITION GetCharPosition() const { return CharacterPosition[2]; }
  CHARACTER_POSITION GetKechaPosition() const { return CharacterPosition[3]; }
  CHARACTER_POSITION GetGasperPosition() const { return CharacterPosition[4]; }
  CHARACTER_POSITION GetSheepPosition() const { return CharacterPosition[5]; }
  CHARACTER_POSITION GetArcCopy1Position() const { return CharacterPosition[6]; }
  CHARACTER_POSITION GetFelPosition() const { return CharacterPosition[9]; }
  // Sound effect `number` (10 to 56); an empty slot plays nothing.
  void PlaySound(int number) override;
  // Debug switches: the hit-box overlay at the end of Draw, and a ship that bullets never hit.
  uint8_t ShowHitBoxes = 0;
  uint8_t Invincible = 0;
  // Frozen pieces made since the last shield began: the chain of a shield makes at most 350.
  void ResetFreezeShotCount() { FreezeShotCount = 0; }
  bool CanAddFreezeShot() const { return FreezeShotCount < 350; }
  void AddFreezeShot() { FreezeShotCount += 1; }

  // Freeze bytes.
  bool IsPaused() const { return Paused != 0; }
  bool IsHidden() const { return Hidden != 0; }
  bool IsFrozen() const { return Frozen != 0; }
  void Pause() { Paused = 1; }
  void Unpause() { Paused = 0; }
  void Unhide() { Hidden = 0; }
  void Freeze() { Frozen = 1; }
  void Unfreeze() { Frozen = 0; }
  // True when none of the selected bytes is set.
  bool IsUnfrozen(bool usePaused, bool useHidden, bool useFrozen) const {
    return !(usePaused && Paused) && !(useHidden && Hidden) && !(useFrozen && Frozen);
  }

  void SetMode(int m) { Mode = m; }
  int GetMode() const { return Mode; }
  int GetCharacter() const { return Character; }
  void SetRoute(int r) { Route = r; }
  int GetRoute() const { return Route; }

  // The current player ship, or null once the ship last set has ended. A ship state sets itself; the
  // handle notices when its slot is released, so a reused slot is never taken for the ship.
  template <class T>
  void SetShip(T* ship) {
    ShipPointer = ship;
    ShipHandle = CTaskHandle(ship);
  }
  CMyShip* GetShip() const { return ShipHandle.IsAlive() ? ShipPointer : nullptr; }
  // Where everything that aims at the ship or follows it finds it: the current ship's position, and once
  // no ship lives (a crash, after the last life, between stages) the position it was last seen at. The
  // Int forms truncate toward zero, as the ship's own GetIntX and GetIntY do.
  float GetShipX() const;
  float GetShipY() const;
  int32_t GetShipIntX() const { return int32_t(GetShipX()); }
  int32_t GetShipIntY() const { return int32_t(GetShipY()); }
  // The position read while no registered ship lives: a registered ship leaves its last one here as it
  // ends; tests place the ship with it.
  void KeepShipPosition(float x, float y) {
    KeptShipX = x;
    KeptShipY = y;
  }

  PAD_STATE* GetPad() const { return Pad.get(); }
  PAD_STATE* GetPrevPad() const { return PrevPad.get(); }

  // The game's only random numbers, in the order they are asked for.
  float Random() { return ::Random(Rng); }
  float RandomSigned() { return ::RandomSigned(Rng); }
  int RandomSign() { return ::RandomSign(Rng); }

  // Game input and music control.
  void UpdatePad();
  // Music requests take effect on the next frame's UpdateMusic.
  void UpdateMusic();
  void RequestMusic(int n);
  void FadeOutMusic(int n);
  void RequestMusicStop();
  void ClearMusicState();
  void PlayMusic(int n);
  void StopMusic();
  void PauseMusic(bool pause);
  // The volumes scale by the options of the play state, which must exist.
  void SetMusicVolume(float factor);
  void SetSoundVolume(float factor);

  // Loaders. Each returns a new object kept by the game object for the whole run, empty when its file
  // cannot be read. `name` is the file name in the loader's folder.
  CTexture* LoadTexture(std::string_view name);
  CSpriteSheet* LoadSheet(std::string_view name, int n);
  CSpriteSheet* LoadSheet(std::string_view name, int rows, int columns);
  CBitmapFont* LoadFont(std::string_view name, std::string_view glyphs, int textureWidth, int textureHeight,
                        int cellWidth, int cellHeight, int spacing);
  CBitmapFont* LoadFont(std::string_view name, std::string_view glyphs);
  CSound* LoadSound(std::string_view name);
  CBitmapData* LoadBitmapData(std::string_view name);
  // A mesh from "model\" + name + ".x", kept in Meshes. The game loads none.
  CMesh* LoadMesh(std::string_view name);
  std::vector<std::unique_ptr<CMesh>> Meshes;  // what LoadMesh made, deleted with the game object

  // The picture slot named after a catalogue file ("TX_0000", "Rect"); null for an unknown name.
  CSpriteSheet** FindSheetSlot(std::string_view name);
  CTexture** FindTextureSlot(std::string_view name);

  // The fourteen lists in creation order, with their names, slot sizes and capacities.
  struct TASK_LIST_ENTRY {
    const char* Name;
    std::unique_ptr<CTaskList> CBrakel::*List;
    uint32_t SlotSize;
    int32_t Slots;
  };
  static const std::array<TASK_LIST_ENTRY, 14> TaskListTable;

  CRandom Rng;
  uint8_t ResetRequest = 0;

  // Pictures. Three groups are read as tables; their files are also named below.
  CSpriteSheet* CharacterSheets[5][5] = {};  // row k: TX_01k0 to TX_01k3; column 4 stays empty
  CSpriteSheet* SmallEnemySheets[2] = {};    // TX_1000, TX_1002
  CSpriteSheet* TitleSheets[6] = {};         // TX_5201, TX_5301, TX_5401, TX_5202, TX_5302, TX_5402
  CSpriteSheet* TX_9107 = nullptr;
  CSpriteSheet* TX_0000 = nullptr;
  CSpriteSheet* TX_0001 = nullptr;
  CSpriteSheet*& TX_0100 = CharacterSheets[0][0];
  CSpriteSheet*& TX_0101 = CharacterSheets[0][1];
  CSpriteSheet*& TX_0102 = CharacterSheets[0][2];
  CSpriteSheet*& TX_0103 = CharacterSheets[0][3];
  CSpriteSheet*& TX_0110 = CharacterSheets[1][0];
  CSpriteSheet*& TX_0111 = CharacterSheets[1][1];
  CSpriteSheet*& TX_0112 = CharacterSheets[1][2];
  CSpriteSheet*& TX_0113 = CharacterSheets[1][3];
  CSpriteSheet*& TX_0120 = CharacterSheets[2][0];
  CSpriteSheet*& TX_0121 = CharacterSheets[2][1];
  CSpriteSheet*& TX_0122 = CharacterSheets[2][2];
  CSpriteSheet*& TX_0123 = CharacterSheets[2][3];
  CSpriteSheet*& TX_0130 = CharacterSheets[3][0];
  CSpriteSheet*& TX_0131 = CharacterSheets[3][1];
  CSpriteSheet*& TX_0132 = CharacterSheets[3][2];
  CSpriteSheet*& TX_0133 = CharacterSheets[3][3];
  CSpriteSheet*& TX_0140 = CharacterSheets[4][0];
  CSpriteSheet*& TX_0141 = CharacterSheets[4][1];
  CSpriteSheet*& TX_0142 = CharacterSheets[4][2];
  CSpriteSheet*& TX_0143 = CharacterSheets[4][3];
  CSpriteSheet* TX_3002 = nullptr;
  CSpriteSheet* TX_3003 = nullptr;
  CSpriteSheet* TX_0200 = nullptr;
  CSpriteSheet* TX_0201 = nullptr;
  CSpriteSheet* TX_0202 = nullptr;
  CSpriteSheet* TX_0300 = nullptr;
  CSpriteSheet* TX_0301 = nullptr;
  CSpriteSheet* TX_0302 = nullptr;
  CSpriteSheet* TX_0400 = nullptr;
  CSpriteSheet* TX_0401 = nullptr;
  CSpriteSheet* TX_0500 = nullptr;
  CSpriteSheet* TX_0600 = nullptr;
  CSpriteSheet*& TX_1000 = SmallEnemySheets[0];
  CSpriteSheet*& TX_1002 = SmallEnemySheets[1];
  CSpriteSheet* TX_1001 = nullptr;
  CSpriteSheet* TX_2000 = nullptr;
  CSpriteSheet* TX_2001 = nullptr;
  CSpriteSheet* TX_2003 = nullptr;
  CSpriteSheet* TX_2004 = nullptr;
  CSpriteSheet* TX_2100 = nullptr;
  CSpriteSheet* TX_2102 = nullptr;
  CSpriteSheet* TX_2103 = nullptr;
  CSpriteSheet* TX_2104 = nullptr;
  CSpriteSheet* TX_2105 = nullptr;
  CSpriteSheet* TX_2106 = nullptr;
  CSpriteSheet* TX_2107 = nullptr;
  CSpriteSheet* TX_2108 = nullptr;
  CSpriteSheet* TX_2109 = nullptr;
  CSpriteSheet* TX_2110 = nullptr;
  CSpriteSheet* TX_3000 = nullptr;
  CSpriteSheet* TX_3001 = nullptr;
  CSpriteSheet* TX_3004 = nullptr;
  CSpriteSheet* TX_4000 = nullptr;
  CSpriteSheet* TX_5101 = nullptr;
  CSpriteSheet*& TX_5201 = TitleSheets[0];
  CSpriteSheet*& TX_5301 = TitleSheets[1];
  CSpriteSheet*& TX_5401 = TitleSheets[2];
  CSpriteSheet*& TX_5202 = TitleSheets[3];
  CSpriteSheet*& TX_5302 = TitleSheets[4];
  CSpriteSheet*& TX_5402 = TitleSheets[5];
  CTexture* TX_6001 = nullptr;
  CTexture* TX_6101 = nullptr;
  CSpriteSheet* TX_8000 = nullptr;
  CSpriteSheet* TX_8001 = nullptr;
  CSpriteSheet* TX_8002 = nullptr;
  CSpriteSheet* TX_8003 = nullptr;
  CSpriteSheet* TX_8004 = nullptr;
  CSpriteSheet* TX_8005 = nullptr;
  CSpriteSheet* TX_8006 = nullptr;
  CSpriteSheet* TX_9000 = nullptr;
  CSpriteSheet* TX_9106 = nullptr;
  CSpriteSheet* TX_9002 = nullptr;
  CSpriteSheet* TX_9003 = nullptr;
  CSpriteSheet* TX_9004 = nullptr;
  CSpriteSheet* TX_9105 = nullptr;
  CSpriteSheet* TX_9006 = nullptr;
  CSpriteSheet* TX_9007 = nullptr;
  CSpriteSheet* TX_9100 = nullptr;
  CSpriteSheet* TX_9101 = nullptr;
  CSpriteSheet* TX_9102 = nullptr;
  CSpriteSheet* TX_9008 = nullptr;
  CSpriteSheet* TX_9104 = nullptr;
  CSpriteSheet* TX_9009 = nullptr;
  CSpriteSheet* TX_9010 = nullptr;
  CSpriteSheet* TX_9103 = nullptr;
  CSpriteSheet* TX_9108 = nullptr;
  CSpriteSheet* TX_9109 = nullptr;
  CTexture* RectTexture = nullptr;
  // The conversations' own files (conversation_pictures.h), loaded after the catalogue; null when missing.
  CSpriteSheet* TextPageSheet[4] = {};
  CSpriteSheet* NamePlateSheet = nullptr;
  CSpriteSheet* FaceSheet = nullptr;
  CSpriteSheet* LeftFaceSheet = nullptr;
  // The stage select's and the epilogue's own files (stageselect_pictures.h, epilogue_pictures.h), loaded
  // at start-up; null when missing.
  CTexture* StageSelectTexture[11] = {};
  CSpriteSheet* EpilogueSheet[4] = {};

  std::array<DATA_SLOT, SoundSlotCount> Data{};
  CBitmapFont* NumberFont[5] = {};
  std::unique_ptr<CSoundPlayer> SoundPlayer;
  std::unique_ptr<CMusic> Music;
  std::unique_ptr<CMusicControl> MusicControl;  // drives Music

  // Stored by Draw at the start of every frame for drawers that change render states.
  IDirect3DDevice9* Device = nullptr;

  uint8_t Paused = 0;
  uint8_t Hidden = 0;
  uint8_t Frozen = 0;
  uint8_t KeepBGScroll = 0;
  uint8_t StartPending = 1;

  std::unique_ptr<CTimeControler> TimeControler;
  std::unique_ptr<CTimedFlag> TimedFlag;
  std::unique_ptr<CBulletWipe> BulletWipe;
  std::unique_ptr<CFader> Fader;

  std::unique_ptr<CTaskList> ShipList;
  std::unique_ptr<CTaskList> ShotList;
  std::unique_ptr<CTaskList> BulletList;
  std::unique_ptr<CTaskList> EffectList;
  std::unique_ptr<CTaskList> EnemyList;
  std::unique_ptr<CTaskList> PersonList;
  std::unique_ptr<CTaskList> ItemList;
  std::unique_ptr<CTaskList> CutinList;
  std::unique_ptr<CTaskList> SystemList;
  std::unique_ptr<CTaskList> ScenarioList;
  std::unique_ptr<CTaskList> BGEffectList;
  std::unique_ptr<CTaskList> SysEffectList;
  std::unique_ptr<CTaskList> SceneList;
  std::unique_ptr<CTaskList> BackGroundList;

  // Current position of each story character, by character id.
  CHARACTER_POSITION CharacterPosition[10] = {};

  int32_t Mode = 0;       // 0 story, 1 practice
  int32_t Character = 0;  // 0 Char, 1 Kay, 2 Arc
  int32_t Route = 0;      // 0 Kay, 2 Char, 4 Arc

  // The play state, made by the first Move and living in SystemList.
  CGameSystem* GameSystem = nullptr;

  std::unique_ptr<PAD_STATE> Pad;
  std::unique_ptr<PAD_STATE> PrevPad;

  // Pieces of the freeze shot made since the last shield.
  int32_t FreezeShotCount = 0;

 private:
  template <class T>
  T* Keep(std::unique_ptr<T> object, std::vector<std::unique_ptr<T>>& store) {
    T* p = object.get();
    store.push_back(std::move(object));
    return p;
  }
  // What the play state asks of the game.
  int GetGameStep() override;
  void DimScreen(int length, int hold) override;

  void LoadResources();
  void CreateTaskLists();
  // Step 14 of Move: everything goes and the next frame starts again from the logo.
  void ResetGame();

  CMyShip* ShipPointer = nullptr;
  CTaskHandle ShipHandle;
  float KeptShipX = 0;
  float KeptShipY = 0;

  // Owners of what the loaders made; the named slots above point into them.
  std::vector<std::unique_ptr<CTexture>> Textures;
  std::vector<std::unique_ptr<CSpriteSheet>> Sheets;
  std::vector<std::unique_ptr<CBitmapFont>> Fonts;
  std::vector<std::unique_ptr<CSound>> Sounds;
  std::vector<std::unique_ptr<CBitmapData>> Maps;
};

// Set by the program entry (and by tests and tools) before the main loop starts.
extern CBrakel* Game;
