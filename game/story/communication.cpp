/*
 * Runs the conversation screens. CCommunication keeps a list of messages and owns the band
 * (CWindow) and one page (CStory) at a time; it draws the current message's two faces itself. Its
 * Move calls Advance on a fresh shot press or a held slow, once more than 5 frames have passed;
 * message 0 advances without any input. Advance closes the current page and opens the next one.
 * After the last message it closes the band and the sub persons and kills the conversation.
 * CPortrait picks animated face cells from its two counters, and CPicture slides and fades a
 * catalogue picture. Each Move returns false once its closing animation ends, so the object leaves
 * its list.
 */
#include "game/story/communication.h"

#include <cassert>

#include "game/core/padmap.h"
#include "libgame/texture.h"

namespace {

// Puts g into each of red, green and blue at full alpha, so Grey(128) is 0xFF808080. g above 255
// would spill into the next channel.
constexpr D3DCOLOR Grey(uint32_t g) { return 0xFF000000u + g * 0x010101u; }

// Speaker 4 lights both sides.
constexpr D3DCOLOR SideColour(int32_t speaker, int32_t side) { return Grey(speaker == side || speaker == 4 ? 255 : 128); }

// The mouth frames of the expression codes 1, 4 and 7, and of 10, 12 and 14.
int32_t OpenMouth(int32_t w) {
  // The cycle is 24 frames: t 0–5 gives 1, 6–11 gives 2, 12–17 gives 1 and 18–23 gives 0. For
  // example, w 30 gives t 6 and frame 2.
  const int32_t t = w % 24;
  return t < 6 ? 1 : t < 12 ? 2 : t < 18 ? 1 : 0;
}
// Gives 1 for the last 11 frames of each 24-frame cycle (13 to 23) and 0 otherwise.
int32_t ShutMouth(int32_t w) { return w % 24 >= 13 ? 1 : 0; }

}  // namespace

bool CWindow::Move() {
  ++FrameCount;
  ++WaitCount;
  // Full height is the default whenever neither the opening branch nor the closing branch below
  // applies.
  Height = 160;
  // A band closed while opening still opens up to its ninth frame, then shrinks from 128.
  if (FrameCount < 10) {
    // Frames 1 to 9 give heights 16 to 144.
    Height = 16 * FrameCount;
    return true;
  }
  // Returning true keeps the band in the list at full height until Close has run.
  if (Alive || CloseCount == 0) return true;
  ++CloseCount;
  if (CloseCount < 10) {
    // Close has already set CloseCount to 1, so the first closing Move makes it 2 and the height
    // 128. CloseCount 9 gives 16, and CloseCount 10 returns false so the band leaves.
    Height = 16 * (10 - CloseCount);
    return true;
  }
  return false;
}

void CWindow::Draw() {
  // The band stays centred on the strip from y 280 to 440: its top is 280 + (160 − Height) / 2, so
  // height 160 starts at 280 and height 16 at 352. The colour is half-transparent black.
  Game->RectTexture->Draw(0, float(280 + (160 - Height) / 2), 800, float(Height), 0, 0, 0, 0, 0, 0x80000000u);
}

bool CStory::Move() {
  ++FrameCount;
  ++WaitCount;
  // For frames 1 to 9 this is FrameCount / 10 (0.1 to 0.9); after that it is 1.
  Scale = FrameCount < 10 ? 1.0f - float(10 - FrameCount) / 10.0f : 1.0f;
  return Alive != 0;
}

void CStory::Draw() {
  // A page of MESSAGE_NONE, as in the blank message 0, draws nothing, not even the plate.
  if (Message.Page == MESSAGE_NONE) return;
  // Each strip over its shadow, unrolling downward from its top edge.
  const auto strip = [this](CSpriteSheet* sheet, float x, float y, float srcX, float srcY, float srcW, float srcH) {
    if (!sheet) return;
    // The shadow goes 2 pixels right of and below the strip in dark grey. Only the height is
    // scaled, by Scale, so the strip grows from its top.
    sheet->DrawRectScaleXY(x + 2, y + 2, srcX, srcY, srcW, srcH, 1.0f, Scale, 0, 0xFF202020u);
    sheet->DrawRectScaleXY(x, y, srcX, srcY, srcW, srcH, 1.0f, Scale, 0, 0xFFFFFFFFu);
  };
  // Plates are rows 24 pixels apart, starting 3 pixels in; for example, plate 2 reads from source
  // y 51.
  strip(Game->NamePlateSheet, 40, 293, 0, float(24 * Message.NamePlate + 3), 256, 24);
  // Keeps the TextPageSheet index in range; a page outside 0 to 3 shows only its plate.
  if (Message.Page < 0 || Message.Page > 3) return;
  for (int32_t i = 0; i < Message.LineNum; ++i) {
    const int32_t line = Message.FirstLine + i;
    strip(Game->TextPageSheet[Message.Page], 56, float(330 + 27 * i), float(512 * (line / 82)),
          float(24 * (line % 82) + 3), 512, 23);
  }
}

CCommunication::CCommunication() : CPerson(0.0f, 0.0f) {
  // Message 0 is blank, with both sides lit and no page. The first page therefore draws nothing
  // and only gives way after the wait.
  AddMessage(MESSAGE_NONE, MESSAGE_NONE, 4, MESSAGE_NONE, 0, 0, 0);
  Window = TaskHandle<CWindow>(new CWindow());
  // CStory takes its message by value, so messages appended later never change this page.
  Story = TaskHandle<CStory>(new CStory(Message[0]));
}

void CCommunication::AddMessage(int leftFace, int rightFace, int speaker, int page, int firstLine, int lineNum,
                                int namePlate) {
  assert(MessageNum < MaxMessages);
  // Page and FirstLine keep their full int values. The other fields keep only their low byte, and
  // MESSAGE_NONE (101) fits in it.
  Message[MessageNum] = {uint8_t(leftFace), uint8_t(rightFace), uint8_t(speaker), page,
                         firstLine,         uint8_t(lineNum),   uint8_t(namePlate)};
  ++MessageNum;
}

void CCommunication::Advance() {
  // The old page is closed before the next one is made; the closed page leaves at its own next
  // Move.
  if (CStory* page = Story.Get()) page->Close();
  ++MessageIndex;
  if (MessageIndex < MessageNum) {
    Story = TaskHandle<CStory>(new CStory(Message[MessageIndex]));
  } else {
    // After the last message the band and both sub persons close together. Kill then makes the
    // next Move return false, and Draw's index check stops the faces.
    if (CWindow* band = Window.Get()) band->Close();
    for (const TaskHandle<CPerson>& sub : SubPerson) {
      if (CPerson* person = sub.Get()) person->Close();
    }
    Kill();
  }
  // Resetting WaitCount makes every page wait more than 5 frames before it can advance, and it
  // restarts the portraits' mouth timing.
  WaitCount = 0;
}

bool CCommunication::Move() {
  // Once Advance has killed the conversation, returning false takes it off the list.
  if (!Alive) return false;
  ++FrameCount;
  ++WaitCount;
  const PAD_STATE& pad = *Game->GetPad();
  const uint8_t shot = GetPadByte(pad, PAD_SHOT);
  // The blank message 0 gives way by itself; every later page waits for a fresh shot or a held slow.
  if (WaitCount > 5 && ((shot && !PrevShot) || IsPadHeld(pad, PAD_SLOW) || MessageIndex == 0)) Advance();
  // The button state is stored on every Move, including during the wait. A press held through the
  // wait is therefore not fresh when the wait ends.
  PrevShot = shot;
  return true;
}

void CCommunication::Draw() {
  if (MessageNum == 0 || MessageIndex >= MessageNum) return;
  CSpriteSheet* faces = Game->FaceSheet;
  if (!faces) return;
  const MESSAGE_DATA& m = Message[MessageIndex];
  // Each face inside its frame piece, which stands 8 pixels left of and above it.
  const auto side = [faces](int32_t cell, float x, D3DCOLOR colour) {
    // Faces are 128-pixel cells, 16 to an atlas row; cell 20 reads from x 512, y 128. The frame
    // piece is the 144-pixel square at source (0, 1024), drawn with the same tint.
    faces->DrawRect(x, 96, float(128 * (cell % 16)), float(128 * (cell / 16)), 128, 128, 0, colour);
    faces->DrawRect(x - 8, 88, 0, 1024, 144, 144, 0, colour);
  };
  if (m.LeftFace != MESSAGE_NONE) side(m.LeftFace, 32, SideColour(m.Speaker, 1));
  // The right side uses the same code plus 8. The faces stand at x 32 and x 600, each tinted by
  // whether its side speaks.
  if (m.RightFace != MESSAGE_NONE) side(m.RightFace + 8, 600, SideColour(m.Speaker, 2));
}

bool CPortrait::Move() {
  ++FrameCount;
  ++WaitCount;
  return Alive != 0;
}

void CPortrait::Draw() {
  if (LeftFace > 0 && Game->LeftFaceSheet) {
    // The left face stands at x 96 and the right face at 416. A mouth moves only when Speaker
    // names that one side, so speaker 4 lights both faces but moves neither mouth.
    Game->LeftFaceSheet->DrawCell(96, 96, GetCell(LeftFace, Speaker == 1), 0, SideColour(Speaker, 1));
  }
  if (RightFace > 0 && Game->FaceSheet) {
    Game->FaceSheet->DrawCell(416, 96, GetCell(RightFace, Speaker == 2), 0, SideColour(Speaker, 2));
  }
}

int32_t CPortrait::GetCell(int32_t code, bool talking) const {
  // The mouth moves only for the first 72 frames after an advance, which is three 24-frame cycles;
  // after that it rests at frame 0.
  const bool moving = talking && WaitCount < 72;
  switch (code) {
    case 1:
    case 4:
    case 7: {
      int32_t eye = 2;
      if (code == 1) {
        const int32_t f = FrameCount % 150;
        // Code 1 runs eye frames 1, 2, 1 for 4 frames each at the start of every 150-frame cycle,
        // and frame 0 for the rest.
        eye = f < 4 ? 1 : f < 8 ? 2 : f < 12 ? 1 : 0;
      } else if (code == 4) {
        // Code 4 shows eye frame 2 for the first 5 frames of every 180 and frame 1 for the rest;
        // code 7 keeps frame 2.
        eye = FrameCount % 180 < 5 ? 2 : 1;
      }
      // For example, eye 2 with mouth 1 gives cell 9.
      return 4 * eye + (moving ? OpenMouth(WaitCount) : 0);
    }
    case 10:
    case 12:
    case 14: {
      int32_t eye = 2;
      if (code == 10) {
        const int32_t f = FrameCount % 120;
        eye = f < 5 ? 1 : f < 10 ? 2 : f < 15 ? 1 : 0;
      } else if (code == 12) {
        eye = FrameCount % 150 < 5 ? 2 : 1;
      }
      const int32_t mouth = moving ? ShutMouth(WaitCount) : 0;
      // The mouth is only 0 or 1. Eye 0 maps to cells 0–1, eye 1 to 8–9 and eye 2 to 4–5.
      return eye == 0 ? mouth : eye == 1 ? 8 + mouth : 4 + mouth;
    }
    // Any other code shows cell 0.
    default: return 0;
  }
}

bool CPicture::Move() {
  ++FrameCount;
  ++WaitCount;
  Level = 255;
  if (FrameCount < 20) {
    ++Offset;
    // During frames 1 to 19 the picture slides one pixel further in each frame and fades in; frame
    // 10 gives level 127.
    Level = int32_t(double(FrameCount) / 20.0 * 255.0);
    return true;
  }
  if (Alive || CloseCount == 0) return true;
  ++CloseCount;
  // Closing reverses the slide one pixel per frame while fading; CloseCount 2 gives level 229. The
  // picture leaves once CloseCount passes 20.
  --Offset;
  Level = int32_t(double(20 - CloseCount) / 20.0 * 255.0);
  return CloseCount <= 20;
}

void CPicture::Draw() {
  // A slot outside the table draws nothing.
  if (Slot < 0 || size_t(Slot) >= PictureTable.size()) return;
  const PICTURE_ENTRY& entry = PictureTable[size_t(Slot)];
  CTexture* picture = nullptr;
  // A sheet entry draws the texture behind its sprite sheet; any other entry is looked up as a
  // texture slot.
  if (entry.Kind == PICTURE_KIND::Sheet) {
    CSpriteSheet** sheet = Game->FindSheetSlot(entry.Name);
    if (sheet && *sheet) picture = (*sheet)->GetTexture();
  } else if (CTexture** texture = Game->FindTextureSlot(entry.Name)) {
    picture = *texture;
  }
  // Nothing is drawn while the picture is not found or has no loaded texture.
  if (!picture || !picture->GetTexture()) return;
  // With Side 1 the picture's right edge stands Offset pixels in from x 800; otherwise its left
  // edge is at Offset.
  const int32_t x = Side == 1 ? 800 - Offset - picture->GetWidth() : Offset;
  const uint32_t level = uint32_t(Level) & 0xFFu;
  // The level's low byte fills all four bytes, so alpha and grey are equal; level 128 gives
  // 0x80808080.
  picture->DrawWhole(float(x), 0, level * 0x01010101u);
}
