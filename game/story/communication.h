// The conversations that a cutscene director's conversation step shows: a half-transparent band across the
// screen, the two speakers' portraits above it (the speaking side bright), and one page at a time, a name
// plate and one to three lines cut out of the text-page pictures. The shot button steps through the pages;
// holding slow lets them run. A conversation has ended once its list has removed it.
#pragma once

#include <cstdint>

#include "game/story/person.h"

// In a face or page field: nothing there.
inline constexpr int32_t MESSAGE_NONE = 101;

struct MESSAGE_DATA {
  // Face codes: cell c of the face atlas on the left, cell c + 8 on the right.
  uint8_t LeftFace = 0;
  uint8_t RightFace = 0;
  // 1 the left side speaks, 2 the right side, 3 neither, 4 both.
  uint8_t Speaker = 0;
  // Text page 0 to 3.
  int32_t Page = 0;
  int32_t FirstLine = 0;
  uint8_t LineNum = 0;
  uint8_t NamePlate = 0;
};

// The band: opens over ten frames, and once closed shrinks over nine.
class CWindow : public CPerson {
 public:
  CWindow() : CPerson(0.0f, 0.0f) {}

  bool Move() override;
  void Draw() override;

  // Pixels, 0 to 160.
  int32_t Height = 0;
};

// One page: its plate and lines unroll downward over ten frames. A closed page goes at its next Move.
class CStory : public CPerson {
 public:
  explicit CStory(MESSAGE_DATA message) : CPerson(0.0f, 0.0f), Message(message) {}

  bool Move() override;
  void Draw() override;

  // 0.1 to 1, set by every Move.
  float Scale = 0;
  MESSAGE_DATA Message;
};

class CCommunication : public CPerson {
 public:
  static constexpr int MaxMessages = 100;

  bool Move() override;
  void Draw() override;

  // Appends one message; the 8-bit fields keep the low byte.
  void AddMessage(int leftFace, int rightFace, int speaker, int page, int firstLine, int lineNum, int namePlate);

  // The page on screen and the band; each goes by itself once closed.
  TaskHandle<CStory> Story;
  TaskHandle<CWindow> Window;
  // Closed together with the band.
  TaskHandle<CPerson> SubPerson[2];
  MESSAGE_DATA Message[MaxMessages];
  // Messages stored, the blank message 0 included.
  int32_t MessageNum = 0;
  // The message on screen.
  int32_t MessageIndex = 0;
  // The shot button at the previous Move: a press still held does not advance again.
  uint8_t PrevShot = 0;

 protected:
  // The blank message 0, the band and the first page; a subclass then appends its messages.
  CCommunication();

 private:
  void Advance();
};

// Two faces with blinking eyes and a mouth that moves while its side speaks.
class CPortrait : public CPerson {
 public:
  CPortrait(int32_t leftFace, int32_t rightFace, int32_t speaker)
      : CPerson(0.0f, 0.0f), LeftFace(leftFace), RightFace(rightFace), Speaker(speaker) {}

  bool Move() override;
  void Draw() override;
  // The cell of an expression code: eye frame from FrameCount, mouth frame from WaitCount.
  int32_t GetCell(int32_t code, bool talking) const;

  // Expression codes; 0 or less: no face.
  int32_t LeftFace;
  int32_t RightFace;
  int32_t Speaker;
};

// A catalogue picture that slides in from a screen edge while it fades in, and back out once closed.
class CPicture : public CPerson {
 public:
  CPicture(int32_t side, int32_t offset, int32_t slot)
      : CPerson(0.0f, 0.0f), Side(side), Offset(offset), Slot(slot) {}

  bool Move() override;
  void Draw() override;

  // 1: placed from the right edge.
  int32_t Side;
  // Pixels from that edge.
  int32_t Offset;
  // 0 to 255, the alpha and grey of the draw.
  int32_t Level = 0;
  // The catalogue's pictures counted in their table's order.
  int32_t Slot;
};

static_assert(FitsSlot<CWindow, PersonSlotSize>);
static_assert(FitsSlot<CStory, PersonSlotSize>);
static_assert(FitsSlot<CCommunication, PersonSlotSize>);
static_assert(FitsSlot<CPortrait, PersonSlotSize>);
static_assert(FitsSlot<CPicture, PersonSlotSize>);
