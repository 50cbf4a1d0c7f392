#include "game/core/brakel.h"

#include <cmath>

#include "game/core/bitmapdata.h"
#include "game/core/mover.h"
#include "game/flow/logo.h"
#include "libgame/font.h"
#include "libgame/graphic.h"
#include "libgame/music.h"
#include "libgame/sound.h"
#include "libgame/texture.h"
#include "platform/system.h"

CBrakel* Game = nullptr;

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

struct VECTOR3 {
  float X, Y, Z;
};

VECTOR3 Subtract(VECTOR3 a, VECTOR3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
VECTOR3 Cross(VECTOR3 a, VECTOR3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
float Dot(VECTOR3 a, VECTOR3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
VECTOR3 Normalize(VECTOR3 a) {
  const float length = std::sqrt(Dot(a, a));
  return length > 0 ? VECTOR3{a.X / length, a.Y / length, a.Z / length} : a;
}

D3DMATRIX Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

// Left-handed view matrix looking from eye to at.
D3DMATRIX LookAtLH(VECTOR3 eye, VECTOR3 at, VECTOR3 up) {
  const VECTOR3 z = Normalize(Subtract(at, eye));
  const VECTOR3 x = Normalize(Cross(up, z));
  const VECTOR3 y = Cross(z, x);
  return {{{x.X, y.X, z.X, 0}, {x.Y, y.Y, z.Y, 0}, {x.Z, y.Z, z.Z, 0}, {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

// Left-handed orthographic projection of a w x h view between the near and far planes.
D3DMATRIX OrthoLH(float w, float h, float zn, float zf) {
  return {{{2 / w, 0, 0, 0}, {0, 2 / h, 0, 0}, {0, 0, 1 / (zf - zn), 0}, {0, 0, zn / (zn - zf), 1}}};
}

void SetFullViewport(CGraphicDevice& graphic) {
  const D3DVIEWPORT9 viewport{0, 0, DWORD(graphic.GetWidth()), DWORD(graphic.GetHeight()), 0.0f, 1.0f};
  graphic.GetDevice()->SetViewport(&viewport);
}

}  // namespace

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
  if (CSystem::List == SystemList.get()) CSystem::List = nullptr;
  if (Game == this) Game = nullptr;
}

void CBrakel::CreateTaskLists() {
  for (const TASK_LIST_ENTRY& entry : TaskListTable) {
    this->*entry.List = std::make_unique<CTaskList>(entry.SlotSize, entry.Slots);
  }
  CSystem::List = SystemList.get();
}

int CBrakel::GetGameStep() { return TimeControler->GetSpeed(); }

void CBrakel::PlaySound(int number) {
  if (CSound* sound = Data[size_t(number)].Sound) SoundPlayer->Play(*sound);
}

void CBrakel::DimScreen(int length, int hold) { Fader->Dim(length, hold); }

// The ship states keep the position current while they move; the ship's own fields take over here once
// the ship family exists.
float CBrakel::GetShipX() const { return KeptShipX; }

float CBrakel::GetShipY() const { return KeptShipY; }

void CBrakel::MoveAll(CTaskList* list) {
  CTaskIterator it(list);
  while (it.HasNext()) {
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
  if (StartPending) {
    GameSystem = new CGameSystem(*this, ExeDirectory);
    SetMusicVolume(1.0f);
    SetSoundVolume(1.0f);
    Paused = Hidden = Frozen = 0;
  }
  GetInput()->Update();
  UpdatePad();
  UpdateMusic();
  if (StartPending) {
    new CCircleLogo();
    StartPending = 0;
  }
  TimeControler->SetSlowKey(false);
  for (DATA_SLOT& slot : Data) {
    if (slot.Sound) slot.Sound->Update();
  }
  if (GameSystem) GameSystem->ClearCrashing();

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
  MoveAll(SceneList.get());
  TimedFlag->Update();
  BulletWipe->Update();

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
  StartPending = 1;
  ResetRequest = 0;
}

void CBrakel::Draw() {
  Device = Graphic->GetDevice();
  SetFullViewport(*Graphic);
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
}

void CBrakel::OnResetDevice() {
  IDirect3DDevice9* device = Graphic->GetDevice();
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
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAREF, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);

  SetModulateStage(device);

  const D3DMATRIX world = Identity();
  const D3DMATRIX view = LookAtLH({50, 100, -50}, {50, 0, -50}, {0, 0, 1});
  const D3DMATRIX projection = OrthoLH(200, 200, 1, 1000);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  Graphic->SetWhiteLight(0, D3DLIGHT_DIRECTIONAL, -1, -1, -1, 1000);
}

void CBrakel::DrawLoading(int n) {
  if (!Graphic->BeginScene()) return;
  SetFullViewport(*Graphic);
  Graphic->Clear(0xFF000000);
  if (TX_9107) {
    TX_9107->DrawRect(480, 555, 0, 0, 256, 64, 0, 0xFFFFFFFF);
    for (int i = 0; i < n; ++i) TX_9107->DrawRect(685.0f + 15.0f * float(i), 555, 0, 64, 20, 64, 0, 0xFFFFFFFF);
  }
  Graphic->EndScene();
  Graphic->Present();
}
