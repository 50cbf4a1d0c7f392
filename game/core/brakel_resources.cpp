// The game object's loaders and the loading sequence driven by the resource catalogue.
#include <string>

#include "game/core/bitmapdata.h"
#include "game/core/brakel.h"
#include "game/core/conversation_pictures.h"
#include "game/core/epilogue_pictures.h"
#include "game/core/stageselect_pictures.h"
#include "libgame/font.h"
#include "libgame/graphic.h"
#include "libgame/mesh.h"
#include "libgame/music.h"
#include "libgame/sound.h"
#include "libgame/texture.h"

namespace {

// Pairs a catalogue name with the address of the member pointer that receives the loaded object.
template <class T>
struct SLOT_BINDING {
  std::string_view Name;
  T** Slot;
};

// Linear search where the first matching name wins. Returns nullptr when no binding has the name.
template <class T, size_t N>
T** FindSlot(const std::array<SLOT_BINDING<T>, N>& bindings, std::string_view name) {
  for (const SLOT_BINDING<T>& binding : bindings) {
    if (binding.Name == name) return binding.Slot;
  }
  return nullptr;
}

}  // namespace

// Each slot is named after its file, so the binding spells every name once.
#define SLOT(name) \
  { #name, &name }

// The table holds addresses of this object's members, so it is built on each call. A catalogue
// name with no binding yields nullptr, and LoadResources then skips that picture.
CSpriteSheet** CBrakel::FindSheetSlot(std::string_view name) {
  const std::array<SLOT_BINDING<CSpriteSheet>, 88> bindings = {{
      SLOT(TX_9107), SLOT(TX_0000), SLOT(TX_0001), SLOT(TX_0100), SLOT(TX_0101), SLOT(TX_0102), SLOT(TX_0103),
      SLOT(TX_0110), SLOT(TX_0111), SLOT(TX_0112), SLOT(TX_0113), SLOT(TX_0120), SLOT(TX_0121), SLOT(TX_0122),
      SLOT(TX_0123), SLOT(TX_0130), SLOT(TX_0131), SLOT(TX_0132), SLOT(TX_0133), SLOT(TX_0140), SLOT(TX_0141),
      SLOT(TX_0142), SLOT(TX_0143), SLOT(TX_3002), SLOT(TX_3003), SLOT(TX_0200), SLOT(TX_0201), SLOT(TX_0202),
      SLOT(TX_0300), SLOT(TX_0301), SLOT(TX_0302), SLOT(TX_0400), SLOT(TX_0401), SLOT(TX_0500), SLOT(TX_0600),
      SLOT(TX_1000), SLOT(TX_1002), SLOT(TX_1001), SLOT(TX_2000), SLOT(TX_2001), SLOT(TX_2003), SLOT(TX_2004),
      SLOT(TX_2100), SLOT(TX_2102), SLOT(TX_2103), SLOT(TX_2104), SLOT(TX_2105), SLOT(TX_2106), SLOT(TX_2107),
      SLOT(TX_2108), SLOT(TX_2109), SLOT(TX_2110), SLOT(TX_3000), SLOT(TX_3001), SLOT(TX_3004), SLOT(TX_4000),
      SLOT(TX_5101), SLOT(TX_5201), SLOT(TX_5301), SLOT(TX_5401), SLOT(TX_5202), SLOT(TX_5302), SLOT(TX_5402),
      SLOT(TX_8000), SLOT(TX_8001), SLOT(TX_8002), SLOT(TX_8003), SLOT(TX_8004), SLOT(TX_8005), SLOT(TX_8006),
      SLOT(TX_9000), SLOT(TX_9106), SLOT(TX_9002), SLOT(TX_9003), SLOT(TX_9004), SLOT(TX_9105), SLOT(TX_9006),
      SLOT(TX_9007), SLOT(TX_9100), SLOT(TX_9101), SLOT(TX_9102), SLOT(TX_9008), SLOT(TX_9104), SLOT(TX_9009),
      SLOT(TX_9010), SLOT(TX_9103), SLOT(TX_9108), SLOT(TX_9109),
  }};
  return FindSlot(bindings, name);
}

CTexture** CBrakel::FindTextureSlot(std::string_view name) {
  // The picture named "Rect" fills RectTexture, which DrawHitBoxes draws with. Its name differs
  // from the member's, so the pair is written out instead of using SLOT.
  const std::array<SLOT_BINDING<CTexture>, 3> bindings = {{SLOT(TX_6001), SLOT(TX_6101), {"Rect", &RectTexture}}};
  return FindSlot(bindings, name);
}

#undef SLOT

// The order matters: SoundPlayer must exist before LoadSound, which downloads each sound into it.
// Sheets and textures go into the owning lists through Keep, which returns the pointer stored in
// the slot.
void CBrakel::LoadResources() {
  for (size_t i = 0; i < PictureTable.size(); ++i) {
    const PICTURE_ENTRY& entry = PictureTable[i];
    if (entry.Kind == PICTURE_KIND::Sheet) {
      // A sheet is loaded only when a slot is bound to its name, with the entry's rows and
      // columns.
      if (CSpriteSheet** slot = FindSheetSlot(entry.Name)) *slot = LoadSheet(entry.Name, entry.Rows, entry.Columns);
    } else {
      if (CTexture** slot = FindTextureSlot(entry.Name)) *slot = LoadTexture(entry.Name);
    }
    // The size test comes first, so the lookahead never reads past the end. Groups run
    // contiguously from 0 to 6, so DrawLoading runs seven times. Example: TX_0001 (group 0) is
    // followed by TX_0100 (group 1), so DrawLoading(0) is called there. "Rect", the last entry,
    // triggers DrawLoading(6).
    if (i + 1 == PictureTable.size() || PictureTable[i + 1].Group != entry.Group) DrawLoading(entry.Group);
  }
  // Draws skip an empty stage-select or epilogue slot, so a picture that did not load is not kept.
  for (size_t i = 0; i < StageSelectPictureTable.size(); ++i) {
    const std::string path = ExeDirectory + std::string(PictureFolder) + std::string(StageSelectPictureTable[i]);
    auto texture = std::make_unique<CTexture>(Graphic->GetDevice(), path);
    // When the device texture is missing, the unique_ptr frees the texture at the end of this pass
    // and the slot keeps its previous value.
    if (texture->GetTexture()) StageSelectTexture[i] = Keep(std::move(texture), Textures);
  }
  // The slot order must match ConversationPictureTable: four text pages, then plates, faces and
  // the left-face sheet. Reordering one means reordering the other.
  CSpriteSheet** conversationSlots[ConversationPictureTable.size()] = {
      &TextPageSheet[0], &TextPageSheet[1], &TextPageSheet[2], &TextPageSheet[3],
      &NamePlateSheet,   &FaceSheet,        &LeftFaceSheet};
  for (size_t i = 0; i < ConversationPictureTable.size(); ++i) {
    const CONVERSATION_PICTURE& picture = ConversationPictureTable[i];
    const std::string path = ExeDirectory + std::string(PictureFolder) + std::string(picture.Name);
    auto sheet = std::make_unique<CSpriteSheet>(Graphic->GetDevice(), path, nullptr, picture.Rows, picture.Columns);
    if (sheet->GetTexture()->GetTexture()) *conversationSlots[i] = Keep(std::move(sheet), Sheets);
  }
  for (size_t i = 0; i < EpiloguePictureTable.size(); ++i) {
    const std::string path = ExeDirectory + std::string(PictureFolder) + std::string(EpiloguePictureTable[i]);
    auto sheet = std::make_unique<CSpriteSheet>(Graphic->GetDevice(), path, nullptr, 1, 1);
    if (sheet->GetTexture()->GetTexture()) EpilogueSheet[i] = Keep(std::move(sheet), Sheets);
  }
  // Slot indexes Data directly; for example Bm_0007 fills Data[6].Map. Data slots not listed are
  // not touched.
  for (const DATA_MAP_ENTRY& entry : DataMapTable) Data[size_t(entry.Slot)].Map = LoadBitmapData(entry.Name);
  for (size_t i = 0; i < FontTable.size(); ++i) {
    const FONT_ENTRY& font = FontTable[i];
    // Fonts land in NumberFont in table order. DrawCounter in the HUD uses NumberFont[0].
    NumberFont[i] = LoadFont(font.File, font.Glyphs, font.TextureWidth, font.TextureHeight, font.CellWidth,
                             font.CellHeight, font.Spacing);
  }
  SoundPlayer = std::make_unique<CSoundPlayer>(false, 1);
  // Example: 001.wav goes to Data[56].Sound. Slots not named in the table keep whatever they held.
  for (const SOUND_ENTRY& entry : SoundTable) Data[size_t(entry.Slot)].Sound = LoadSound(entry.File);
  Music = std::make_unique<CMusic>();
  Music->SetVolume(1.0f);
}

// No extension is added here. Unlike the stage-select pictures, the texture is kept and returned
// even when its file did not load.
CTexture* CBrakel::LoadTexture(std::string_view name) {
  const std::string path = ExeDirectory + std::string(PictureFolder) + std::string(name);
  return Keep(std::make_unique<CTexture>(Graphic->GetDevice(), path), Textures);
}

// Square grid: LoadSheet(name, 4) gives 4 rows by 4 columns.
CSpriteSheet* CBrakel::LoadSheet(std::string_view name, int n) { return LoadSheet(name, n, n); }

CSpriteSheet* CBrakel::LoadSheet(std::string_view name, int rows, int columns) {
  const std::string path = ExeDirectory + std::string(PictureFolder) + std::string(name);
  return Keep(std::make_unique<CSpriteSheet>(Graphic->GetDevice(), path, nullptr, rows, columns), Sheets);
}

// A cell's texture span is its pixel size over the texture size. Example: fontnumber24 has 64 /
// 256 = 0.25 across and 0.25 down, with 64-pixel cells and spacing -40. The shadow is offset
// FontShadowOffset (2) pixels on both axes.
CBitmapFont* CBrakel::LoadFont(std::string_view name, std::string_view glyphs, int textureWidth, int textureHeight,
                               int cellWidth, int cellHeight, int spacing) {
  const std::string path = ExeDirectory + std::string(FontFolder) + std::string(name);
  const float shadow = float(FontShadowOffset);
  return Keep(
      std::make_unique<CBitmapFont>(Graphic->GetDevice(), path, nullptr, glyphs, float(cellWidth) / float(textureWidth),
                                    float(cellHeight) / float(textureHeight), float(cellWidth), float(cellHeight),
                                    spacing, shadow, shadow),
      Fonts);
}

// Uses a fixed layout: one row of cells each 1/66 of the texture wide, drawn at 14 x 28 pixels
// with no extra spacing.
CBitmapFont* CBrakel::LoadFont(std::string_view name, std::string_view glyphs) {
  const std::string path = ExeDirectory + std::string(FontFolder) + std::string(name);
  const float shadow = float(FontShadowOffset);
  return Keep(std::make_unique<CBitmapFont>(Graphic->GetDevice(), path, nullptr, glyphs, 1.0f / 66.0f, 1.0f, 14.0f,
                                            28.0f, 0, shadow, shadow),
              Fonts);
}

CSound* CBrakel::LoadSound(std::string_view name) {
  // The sound is placed in Sounds before SoundPlayer->Download. This needs the player that
  // LoadResources creates first.
  CSound* sound = Keep(std::make_unique<CSound>(ExeDirectory + std::string(SoundFolder) + std::string(name)), Sounds);
  SoundPlayer->Download(*sound);
  return sound;
}

CBitmapData* CBrakel::LoadBitmapData(std::string_view name) {
  CBitmapData* map = Keep(std::make_unique<CBitmapData>(), Maps);
  // The map is kept and returned whatever Load does with the file.
  map->Load(ExeDirectory + std::string(PictureFolder) + std::string(name));
  return map;
}

CMesh* CBrakel::LoadMesh(std::string_view name) {
  // Unlike the other loaders, this appends the ".x" extension and reads from MeshFolder.
  const std::string path = ExeDirectory + std::string(MeshFolder) + std::string(name) + ".x";
  return Keep(std::make_unique<CMesh>(Graphic->GetDevice(), path), Meshes);
}
