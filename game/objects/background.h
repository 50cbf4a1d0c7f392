// The scenery behind the play: layers in the game object's background list, each drawing one picture or
// rows of repeated strips from its stage's sheet and moving them sideways by a scroll that grows with its
// own clock. Rows at different rates give the parallax. The pictures were made for 640 x 480 and are
// drawn 1.25 times as large. Layers only draw; their controls (bgcontrol.h) make and end them.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "platform/d3d9.h"

// Every object of the background list: layers, controls and the selector.
class CBackGround : public CMover {
 public:
  CBackGround() : CMover(Game->BackGroundList.get(), 0, 0, 0) {}

  // A free slot of BackGroundList, or null when it is full (the object is then not made).
  TASK_FAMILY_ALLOCATION(Game->BackGroundList.get())

  // Called by Move; may update the object; false ends it.
  virtual bool IsRunning() { return true; }
  // How layers and controls are ended from outside: the object goes at its next Move.
  void Deactivate() { Active = 0; }

  int32_t Count = 0;
  // The object's clock in game steps.
  int32_t Time = 0;
  // Set by layers only.
  int32_t Duration = 0;
  uint8_t Active = 1;
};

// The scroll law: from 0 to MaxScroll over the layer's duration, then standing at MaxScroll.
class CBGLayer : public CBackGround {
 public:
  CBGLayer() { Active = 1; }

  // Offsets are screen pixels of the 640 x 480 picture, kept 1.25 times as large.
  void SetSize(int height, int length, int offsetX, int offsetY, int duration);
  bool Move() override;

  int32_t Height = 0;
  int32_t Length = 0;
  int32_t Scroll = 0;
  int32_t OffsetY = 0;
  int32_t MaxScroll = 0;
  // The fader's brightness, copied at every draw.
  int32_t Brightness = 0;
  float Progress = 0;

 protected:
  // Height, Length, MaxScroll (Length - 800, not below 0) and Duration; the layers not sized by SetSize.
  void Place(int height, int length, int duration);
  // Copies the fader's brightness and returns opaque grey of it.
  D3DCOLOR TakeBrightness();
  D3DCOLOR Grey(int alpha) const { return D3DCOLOR(uint32_t(alpha) << 24 | uint32_t(Brightness) * 0x010101u); }
};

// A row of `count` tiles `width` picture pixels wide, scrolled by rate x scroll: calls draw(x) with the
// tile's start x (truncated toward zero when the rate is not 1) for the tiles from the first visible one
// (x > -width) to the first one starting beyond x 800, which is still drawn.
template <class F>
void ForEachTile(int width, int count, float rate, int scroll, F&& draw) {
  for (int i = 0; i < count; ++i) {
    const int x = rate == 1.0f ? i * width - scroll : int(float(i * width) - rate * float(scroll));
    if (x > -width) draw(x);
    if (x > 800) break;
  }
}

// Fade factors, never below 0. In a, out c: T / a while T < a; else 1, but (D - T) / c while D - T < c.
float FadeInOut(int time, int duration, int in, int out);
// Out c: 1, but (D - T) / c while D - T < c.
float FadeOut(int time, int duration, int out);

// A black backdrop that ends by itself once its clock passes its duration.
class CBGLayer0000 : public CBGLayer {
 public:
  explicit CBGLayer0000(int duration);
  bool IsRunning() override { return Time <= Duration; }
  void Draw() override;
};

// Background 0: a picture and three long strips, the last rising in the first third of the duration.
class CBGLayer0100 : public CBGLayer {
 public:
  explicit CBGLayer0100(int duration);
  void Draw() override;
};

class CBGLayer0101 : public CBGLayer {
 public:
  explicit CBGLayer0101(int duration);
  void Draw() override;
};

class CBGLayer0102 : public CBGLayer {
 public:
  explicit CBGLayer0102(int duration);
  void Draw() override;
};

class CBGLayer0103 : public CBGLayer {
 public:
  explicit CBGLayer0103(int duration);
  bool IsRunning() override;
  void Draw() override;

  int32_t Rise = 0;
};

// Background 1: a small sky blown up 6.25 times, drifting to and fro.
class CBGLayer0200 : public CBGLayer {
 public:
  explicit CBGLayer0200(int duration);
  // The drift, once per Move and counted in frames.
  bool IsRunning() override;
  void Draw() override;

  float DriftX = 0;
  float DriftY = 0;
  int32_t Phase = 875;
  int32_t Radius = 1;
  int32_t PauseCount = 0;
};

// Background 2: a still picture.
class CBGLayer0300 : public CBGLayer {
 public:
  explicit CBGLayer0300(int duration);
  void Draw() override;
};

// Background 3: one long strip filling the screen.
class CBGLayer0400 : public CBGLayer {
 public:
  explicit CBGLayer0400(int duration);
  void Draw() override;
};

// Background 5: white light behind a picture that brightens in and fades out.
class CBGLayer0500 : public CBGLayer {
 public:
  explicit CBGLayer0500(int duration);
  void Draw() override;
};

// Three rows that rise from below the screen at the start, and sink and fade at the end.
class CBGLayer0501 : public CBGLayer {
 public:
  explicit CBGLayer0501(int duration);
  void Draw() override;
};

class CBGLayer0502 : public CBGLayer {
 public:
  explicit CBGLayer0502(int duration);
  void Draw() override;
};

// A translucent veil.
class CBGLayer0503 : public CBGLayer {
 public:
  explicit CBGLayer0503(int duration);
  void Draw() override;
};

// Slides in from the right edge after a delay counted in its draw, so that it also runs while the list
// is not moved.
class CBGLayer0504 : public CBGLayer {
 public:
  explicit CBGLayer0504(int duration);
  void Draw() override;

  int32_t Delay = 0;
};

class CBGLayer0505 : public CBGLayer {
 public:
  explicit CBGLayer0505(int duration);
  void Draw() override;
};

// Descends from y -340 to -20 while it fades in over grey.
class CBGLayer0506 : public CBGLayer {
 public:
  explicit CBGLayer0506(int duration);
  bool IsRunning() override;
  void Draw() override;
};

// Background 6.
class CBGLayer0600 : public CBGLayer {
 public:
  explicit CBGLayer0600(int duration);
  void Draw() override;
};

class CBGLayer0601 : public CBGLayer {
 public:
  explicit CBGLayer0601(int duration);
  void Draw() override;
};

class CBGLayer0602 : public CBGLayer {
 public:
  explicit CBGLayer0602(int duration);
  void Draw() override;
};

// Background 7.
class CBGLayer0700 : public CBGLayer {
 public:
  explicit CBGLayer0700(int duration);
  void Draw() override;
};

class CBGLayer0701 : public CBGLayer {
 public:
  explicit CBGLayer0701(int duration);
  void Draw() override;
};

class CBGLayer0702 : public CBGLayer {
 public:
  explicit CBGLayer0702(int duration);
  void Draw() override;
};

class CBGLayer0703 : public CBGLayer {
 public:
  explicit CBGLayer0703(int duration);
  void Draw() override;
};

// Background 8.
class CBGLayer0800 : public CBGLayer {
 public:
  explicit CBGLayer0800(int duration);
  void Draw() override;
};

// The one strip that moves to the right.
class CBGLayer0801 : public CBGLayer {
 public:
  explicit CBGLayer0801(int duration);
  void Draw() override;
};

class CBGLayer0802 : public CBGLayer {
 public:
  explicit CBGLayer0802(int duration);
  void Draw() override;
};

// Background 9: a still picture under a red haze.
class CBGLayer0900 : public CBGLayer {
 public:
  explicit CBGLayer0900(int duration);
  bool IsRunning() override;
  void Draw() override;
};

class CBGLayer0901 : public CBGLayer {
 public:
  explicit CBGLayer0901(int duration);
  void Draw() override;
};

// Background 10: as 9 with another picture and a grey haze.
class CBGLayer1000 : public CBGLayer {
 public:
  explicit CBGLayer1000(int duration);
  bool IsRunning() override;
  void Draw() override;
};

class CBGLayer1001 : public CBGLayer {
 public:
  explicit CBGLayer1001(int duration);
  void Draw() override;
};

static_assert(FitsSlot<CBGLayer0000, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0100, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0101, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0102, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0103, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0200, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0300, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0400, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0500, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0501, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0502, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0503, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0504, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0505, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0506, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0600, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0601, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0602, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0700, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0701, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0702, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0703, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0800, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0801, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0802, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0900, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer0901, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer1000, BackGroundSlotSize>);
static_assert(FitsSlot<CBGLayer1001, BackGroundSlotSize>);
