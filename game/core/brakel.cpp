/*
 * Runs the game object's lifetime and frame loop. The constructor loads resources, builds the
 * fourteen task lists from TaskListTable, and then makes the timing, input and music objects. Move
 * reads input, updates music and the game clock, and moves each list in a fixed order gated by the
 * Paused and Frozen bytes. Draw draws each list back to front, with Hidden and Frozen hiding the
 * ship and the enemies. A set ResetRequest makes the end of Move empty every list and set
 * StartPending, so the next Move rebuilds the play state and starts again from the logo.
 */
#include "game/core/brakel.h"

#include "game/core/bitmapdata.h"
#include "game/core/mover.h"
#include "game/core/scenes.h"
#include "game/player/myship.h"
#include "libgame/font.h"
#include "libgame/graphic.h"
#include "libgame/mesh.h"
#include "libgame/music.h"
#include "libgame/sound.h"
#include "libgame/texture.h"
#include "platform/d3dx_math.h"
#include "platform/system.h"

// Set by the constructor; the destructor clears it only while it still points at that object.
CBrakel* Game = nullptr;

// Entries are created in this order; each pairs a member pointer with its slot size and slot
// count.
const std::array<CBrakel::TASK_LIST_ENTRY, 14> CBrakel::TaskListTable = {{
    {"ShipList", &CBrakel::ShipList, ShipSlotSize, 10},
    {"ShotList", &CBrakel::ShotList, ShotSlotSize, 2000},
    {"BulletList", &CBrakel::BulletList, BulletSlotSize, 5000},
    {"ItemList", &CBrakel::ItemList, ItemSlotSize, 2000},
    {"EffectList", &CBrakel::EffectList, EffectSlotSize, 1000},
    {"EnemyList", &CBrakel::EnemyList, EnemySlotSize, 200},
    {"SceneList", &CBrakel::SceneList, SceneSlotSize, 10},
    {"BackGroundList", &CBrakel::BackGroundList, BackGroundSlotSize, 100},
    {"PersonList", &CBrakel::PersonList, PersonSlotSize, 30},
    {"CutinList", &CBrakel::CutinList, CutinSlotSize, 10},
    {"ScenarioList", &CBrakel::ScenarioList, ScenarioSlotSize, 10},
    {"SystemList", &CBrakel::SystemList, SystemSlotSize, SYSTEM_SLOT_COUNT},
    {"BGEffectList", &CBrakel::BGEffectList, BGEffectSlotSize, 240},
    {"SysEffectList", &CBrakel::SysEffectList, SysEffectSlotSize, 1024},
}};

namespace {

// Clear with no rectangles clears only the viewport, so Draw and DrawLoading set the full target
// first.
void SetFullViewport(CGraphicDevice& graphic) {
  const D3DVIEWPORT9 viewport{0, 0, DWORD(graphic.GetWidth()), DWORD(graphic.GetHeight()), 0.0f, 1.0f};
  graphic.GetDevice()->SetViewport(&viewport);
}

}  // namespace

// Game is set before anything loads. MusicControl comes last because it is built on *Music, which
// must exist by then.
CBrakel::CBrakel() : CGame(WindowTitle, false, true) {
  Game = this;
  HelpFile = ExeDirectory + "..\\Help\\index.html";
  ConfirmExit = 0;
  ShowCursor(false);
  LoadResources();
  CreateTaskLists();
  TimeControler = std::make_unique<CTimeControler>();
  TimedFlag = std::make_unique<CTimedFlag>();
  BulletWipe = std::make_unique<CBulletWipe>();
  Fader = std::make_unique<CFader>();
  Pad = std::make_unique<PAD_STATE>();
  PrevPad = std::make_unique<PAD_STATE>();
  MusicControl = std::make_unique<CMusicControl>(std::make_unique<CMusicPlayer>(*Music), ExeDirectory);
}

// The lists go without running their tasks' destructors; the pictures go before the device.
CBrakel::~CBrakel() {
  // The play state owns the save data; it goes while the game is whole. The other tasks hold nothing
  // of their own.
  if (GameSystem) {
    delete GameSystem;
    GameSystem = nullptr;
  }
  // Only a list still pointing at this game's SystemList is reset.
  if (CSystem::List == SystemList.get()) CSystem::List = nullptr;
  if (Game == this) Game = nullptr;
}

void CBrakel::CreateTaskLists() {
  for (const TASK_LIST_ENTRY& entry : TaskListTable) {
    this->*entry.List = std::make_unique<CTaskList>(entry.SlotSize, entry.Slots);
  }
  // Set after every list exists, so the system tasks find their own list.
  CSystem::List = SystemList.get();
}

int CBrakel::GetGameStep() { return TimeControler->GetSpeed(); }

void CBrakel::PlaySound(int number) {
  if (CSound* sound = Data[size_t(number)].Sound) SoundPlayer->Play(*sound);
}

void CBrakel::DimScreen(int length, int hold) { Fader->Dim(length, hold); }

// The live ship's own fields; a ship that ends while registered leaves its last position kept (see
// ~CMyShip).
float CBrakel::GetShipX() const {
  // GetShip gives null once the handle sees the ship's slot released; the kept position answers
  // then.
  const CMyShip* ship = GetShip();
  return ship ? ship->X : KeptShipX;
}

float CBrakel::GetShipY() const {
  const CMyShip* ship = GetShip();
  return ship ? ship->Y : KeptShipY;
}

void CBrakel::MoveAll(CTaskList* list) {
  CTaskIterator it(list);
  while (it.HasNext()) {
    // Removing through the iterator lets the walk go on over the remaining tasks.
    if (!static_cast<CMover*>(it.Next())->Move()) it.Remove();
  }
}

void CBrakel::DrawAll(CTaskList* list) {
  CTaskIterator it(list);
  while (it.HasNext()) static_cast<CMover*>(it.Next())->Draw();
}

void CBrakel::KillAll(CTaskList* list) {
  if (!list) return;
  CTaskIterator it(list);
  while (it.HasNext()) static_cast<CMover*>(it.Next())->Kill();
}

void CBrakel::Move() {
  // The first frame, and the first after a reset, makes the play state before anything else,
  // because the volume calls scale by its options.
  if (StartPending) {
    GameSystem = new CGameSystem(*this, ExeDirectory);
    SetMusicVolume(1.0f);
    SetSoundVolume(1.0f);
    Paused = Hidden = Frozen = 0;
  }
  GetInput()->Update();
  UpdatePad();
  UpdateMusic();
  // The logo scene starts after this frame's input and music updates; StartPending is cleared only
  // here, so both blocks run on the same frame.
  if (StartPending) {
    ChangeScene(SCENE_LOGO);
    StartPending = 0;
  }
  TimeControler->SetSlowKey(false);
  for (DATA_SLOT& slot : Data) {
    if (slot.Sound) slot.Sound->Update();
  }
  if (GameSystem) GameSystem->ClearCrashing();

  // The ship moves before the clock updates. The clock is told whether play is stopped.
  if (!Paused && !Frozen) MoveAll(ShipList.get());
  TimeControler->Update(Paused || Frozen);
  if (GameSystem) GameSystem->ClearInputLock();
  if (!Paused && !Frozen) {
    MoveAll(EnemyList.get());
    MoveAll(BackGroundList.get());
    MoveAll(SystemList.get());
  } else if (KeepBGScroll && !Paused) {
    MoveAll(BackGroundList.get());
  }
  // Pause stops these lists, but a freeze alone does not.
  if (!Paused) {
    Fader->Update();
    MoveAll(BGEffectList.get());
    MoveAll(ShotList.get());
    MoveAll(ScenarioList.get());
    MoveAll(PersonList.get());
    MoveAll(SysEffectList.get());
    MoveAll(ItemList.get());
    MoveAll(EffectList.get());
    MoveAll(BulletList.get());
    MoveAll(CutinList.get());
  }
  // Scenes, the timed flag and the bullet wipe run even while paused.
  MoveAll(SceneList.get());
  TimedFlag->Update();
  BulletWipe->Update();

  // Reset comes last, after the whole frame has run.
  if (ResetRequest) ResetGame();
}

void CBrakel::ResetGame() {
  StopMusic();
  KillAll(PersonList.get());
  KillAll(ItemList.get());
  KillAll(EnemyList.get());
  KillAll(BulletList.get());
  for (CTaskList* list : {ShipList.get(), ShotList.get(), PersonList.get(), BulletList.get(), ItemList.get(),
                          EffectList.get(), EnemyList.get(), BackGroundList.get(), CutinList.get(), BGEffectList.get(),
                          SysEffectList.get(), ScenarioList.get(), SceneList.get(), SystemList.get()}) {
    list->DeleteAll();
  }
  // The play state went with the system list; the next frame makes a new one.
  GameSystem = nullptr;
  // The next Move makes a new play state and changes to the logo scene.
  StartPending = 1;
  ResetRequest = 0;
}

void CBrakel::Draw() {
  Device = Graphic->GetDevice();
  SetFullViewport(*Graphic);
  // Cleared to opaque black with depth 1; the lists are drawn in order, so later lists appear over
  // earlier ones.
  Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  DrawAll(BackGroundList.get());
  DrawAll(BGEffectList.get());
  if (!Hidden && !Frozen) {
    DrawAll(ShipList.get());
    DrawAll(EnemyList.get());
  }
  DrawAll(ItemList.get());
  DrawAll(ShotList.get());
  DrawAll(BulletList.get());
  DrawAll(PersonList.get());
  DrawAll(EffectList.get());
  DrawAll(SceneList.get());
  DrawAll(SystemList.get());
  DrawAll(SysEffectList.get());
  DrawAll(CutinList.get());
  DrawAll(ScenarioList.get());
  // Hit boxes go last, over everything else.
  if (ShowHitBoxes) {
    DrawHitBoxes(ShipList.get(), CMover::KindShip);
    DrawHitBoxes(EnemyList.get(), CMover::KindEnemy);
    DrawHitBoxes(ItemList.get(), CMover::KindItem);
    DrawHitBoxes(ShotList.get(), CMover::KindShot);
    DrawHitBoxes(EffectList.get(), CMover::KindEffect);
    DrawHitBoxes(BulletList.get(), CMover::KindBullet);
  }
}

void CBrakel::OnResetDevice() {
  IDirect3DDevice9* device = Graphic->GetDevice();
  // Without a device, the states are left for a later reset.
  if (!device) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_DITHERENABLE, 0);
  device->SetRenderState(D3DRS_SPECULARENABLE, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetRenderState(D3DRS_LIGHTING, 1);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_AMBIENT, 0x006F6F6F);
  // Alpha test with reference 1 and greater-or-equal drops pixels whose alpha is 0.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAREF, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);

  SetModulateStage(device);

  D3DXMATRIX world, view, projection;
  // The eye looks straight down from (50, 100, -50) with +z as up, and the orthographic box is 200
  // x 200 with depth 1 to 1000, so world x and z map to the screen around (50, -50).
  const D3DXVECTOR3 eye{50, 100, -50}, at{50, 0, -50}, up{0, 0, 1};
  D3DXMatrixIdentity(&world);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, 200, 200, 1, 1000);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  Graphic->SetWhiteLight(0, D3DLIGHT_DIRECTIONAL, -1, -1, -1, 1000);
}

void CBrakel::DrawLoading(int n) {
  // If the scene cannot begin, nothing is drawn or presented.
  if (!Graphic->BeginScene()) return;
  SetFullViewport(*Graphic);
  Graphic->Clear(0xFF000000);
  if (TX_9107) {
    TX_9107->DrawRect(480, 555, 0, 0, 256, 64, 0, 0xFFFFFFFF);
    // Each mark sits 15 units right of the previous one from x 685, so n = 3 puts them at 685, 700
    // and 715.
    for (int i = 0; i < n; ++i) TX_9107->DrawRect(685.0f + 15.0f * float(i), 555, 0, 64, 20, 64, 0, 0xFFFFFFFF);
  }
  Graphic->EndScene();
  Graphic->Present();
}
