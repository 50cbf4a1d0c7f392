// What each route's epilogue holds, as its constructor builds it: the start frames and kinds of its rows in
// list order, its sheets and column widths, and the rows whose values are fixed.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/flow/epilogue.h"
#include "test_brakel_fixture.h"

namespace {

// "120 1650g 4230b 1320f": start frames with their kind (g grey fill, b black fill, f a faded column).
std::string Timeline(const CEpilouge& e, bool texts) {
  std::ostringstream out;
  const int32_t n = texts ? e.TextCount : e.PictureCount;
  for (int32_t i = 0; i < n; ++i) {
    if (i) out << ' ';
    if (texts) {
      out << e.Texts[i].Start << (e.Texts[i].Style == 1 ? "f" : "");
    } else {
      const int32_t fill = e.Pictures[i].Fill;
      out << e.Pictures[i].Start << (fill == 1 ? "g" : fill == 2 ? "b" : "");
    }
  }
  return out.str();
}

struct ROUTE_CONTENT {
  int32_t Route;
  const char* Pictures;
  const char* Texts;
  std::vector<int32_t> Sheets;
  int32_t Width;      // of the covered columns
  int32_t FadeWidth;  // of the faded ones
};

const ROUTE_CONTENT Contents[] = {
    {0, "0g 120 570 720", "150 300 840", {0}, 24, 24},
    {1, "0 120 660 1530 1170 1170 1650g 1800 1800 2190 2190", "120 270 420 810 1320f 1890f 2460f", {0}, 32, 32},
    {2, "30 420 900 1260 2280 2730 3090 3540", "120 150 510 570 630 990 1350 1410 1680 1950 2010 2820 3630", {1}, 24,
     24},
    {3, "30 420 1170 2490 2730 3060g 3150 3360g 3600 4230g 4230b 4230 4620",
     "120 150 510 570 840 870 900 1260 1530 1560 1650 1920 2190 2220 2820 2850 3690 3960 4320f 4710 4980 5250 5310",
     {1},
     24,
     24},
    {4, "30 1050 1320 2460 2820 3120 3360 4020 4020 4830 5010g",
     "120 390 660 720 780 1590 1830 2130 2190 2550 2850 2880 3420 3690 3750 4260 4560", {2}, 24, 24},
    {5, "30 390 1050 1680 1950 2280 2940 3300 3510 3540 3780 4020 4980g 5100 5310 5760 6000 6090 6660 6780 6900 7200",
     "120 480 750 780 1140 1410 1470 2010 2310 2340 2550 2580 2670 3030f 3060f 3330 3570 3900f 3960f 4230f 4320f "
     "4410f 4560f 4650f 4740f 5130f 5340f 5400f 5460f 6180f 6240f 6300f 6360f 6840f 6960f",
     {2, 3},
     24,
     80},
};

bool Contains(const std::vector<int32_t>& sheets, int32_t sheet) {
  for (int32_t s : sheets) {
    if (s == sheet) return true;
  }
  return false;
}

bool Visible(int32_t clock, int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut) {
  return start < clock && clock < start + fadeIn + hold + fadeOut;
}

// Starts, kinds, sheets and widths of every route. Style-0 columns sit in the text band clear of the cover
// strip, on a sheet whose strip is the plain one, and never under a grey fill shown at the same time; every
// time is a multiple of 30 frames.
TEST(EpilogueRows, EachRouteKeepsItsTimelineSheetsAndWidths) {
  HeadlessGame run;
  for (const ROUTE_CONTENT& c : Contents) {
    SCOPED_TRACE(c.Route);
    const std::unique_ptr<CEpilouge> made(new CEpilouge(c.Route));
    ASSERT_NE(made, nullptr);
    const CEpilouge& e = *made;
    EXPECT_EQ(Timeline(e, false), c.Pictures);
    EXPECT_EQ(Timeline(e, true), c.Texts);
    for (int32_t i = 0; i < e.PictureCount; ++i) {
      const PICTURE_DATA& p = e.Pictures[i];
      EXPECT_TRUE(Contains(c.Sheets, p.Sheet)) << "picture " << i;
      for (int32_t t : {p.Start, p.FadeIn, p.Hold, p.FadeOut}) EXPECT_EQ(t % 30, 0) << "picture " << i;
      if (p.Fill == 0) {
        EXPECT_LE(p.SrcY + p.Height, CEpilouge::TextBandY) << "picture " << i;
        EXPECT_GE(p.SrcX, 0) << "picture " << i;
      }
    }
    for (int32_t i = 0; i < e.TextCount; ++i) {
      const TEXT_DATA& t = e.Texts[i];
      EXPECT_TRUE(Contains(c.Sheets, t.Sheet)) << "text " << i;
      EXPECT_EQ(t.SrcY, CEpilouge::TextBandY) << "text " << i;
      EXPECT_EQ(t.Width, t.Style == 0 ? c.Width : c.FadeWidth) << "text " << i;
      for (int32_t n : {t.Start, t.FadeIn, t.Hold, t.FadeOut}) EXPECT_EQ(n % 30, 0) << "text " << i;
      EXPECT_GE(t.X, 0) << "text " << i;
      EXPECT_LE(t.X + t.Width, 800) << "text " << i;
      if (t.Style != 0) continue;
      EXPECT_NE(t.Sheet, 3) << "text " << i;
      EXPECT_GE(t.SrcX, CEpilouge::CoverWidth) << "text " << i;
      for (int32_t j = 0; j < e.PictureCount; ++j) {
        const PICTURE_DATA& f = e.Pictures[j];
        if (f.Fill != 1) continue;
        const bool apart = t.X + t.Width <= f.RestX || f.RestX + f.Width <= t.X;
        for (int32_t clock = t.Start + 1; clock < t.Start + t.FadeIn + t.Hold + t.FadeOut; ++clock) {
          if (Visible(clock, f.Start, f.FadeIn, f.Hold, f.FadeOut) && !apart) {
            ADD_FAILURE() << "text " << i << " under grey fill " << j << " at " << clock;
            break;
          }
        }
      }
    }
  }
}

bool Same(const PICTURE_DATA& a, const PICTURE_DATA& b) {
  return a.Start == b.Start && a.StartX == b.StartX && a.StartY == b.StartY && a.FadeIn == b.FadeIn &&
         a.RestX == b.RestX && a.RestY == b.RestY && a.Hold == b.Hold && a.EndX == b.EndX && a.EndY == b.EndY &&
         a.FadeOut == b.FadeOut && a.Sheet == b.Sheet && a.SrcY == b.SrcY && a.SrcX == b.SrcX &&
         a.Height == b.Height && a.Width == b.Width && a.Fill == b.Fill;
}

bool Same(const TEXT_DATA& a, const TEXT_DATA& b) {
  return a.Start == b.Start && a.X == b.X && a.Y == b.Y && a.FadeIn == b.FadeIn && a.Hold == b.Hold &&
         a.FadeOut == b.FadeOut && a.Sheet == b.Sheet && a.SrcY == b.SrcY && a.SrcX == b.SrcX && a.Width == b.Width &&
         a.Style == b.Style;
}

// Route 0 row by row, and the rows of the other routes whose values are given.
TEST(EpilogueRows, FixedRowsHoldTheirValues) {
  HeadlessGame run;
  // Fields: start, start x, start y, fade-in, rest x, rest y, hold, end x, end y, fade-out, sheet, source y,
  // source x, height, width, fill.
  const PICTURE_DATA route0Pictures[] = {
      {0, 141, 0, 90, 141, 0, 360, 141, 0, 60, 0, 0, 0, 600, 356, 1},
      {120, 141, -50, 180, 141, 0, 180, 141, 0, 60, 0, 0, 0, 600, 356, 0},
      {570, 389, 16, 120, 389, 16, 360, 389, 16, 60, 0, 0, 360, 372, 204, 0},
      {720, 53, 220, 90, 53, 220, 240, 53, 220, 60, 0, 380, 360, 208, 207, 0},
  };
  // Fields: start, x, y, fade-in, hold, fade-out, sheet, source y, source x, width, style.
  const TEXT_DATA route0Texts[] = {
      {150, 558, 12, 90, 120, 60, 0, 1568, 40, 24, 0},
      {300, 58, 16, 90, 120, 60, 0, 1568, 80, 24, 0},
      {840, 317, 254, 90, 120, 60, 0, 1568, 120, 24, 0},
  };
  const std::unique_ptr<CEpilouge> route0(new CEpilouge(0));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(route0->Pictures[i], route0Pictures[i])) << "picture " << i;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(route0->Texts[i], route0Texts[i])) << "text " << i;

  const std::unique_ptr<CEpilouge> route1(new CEpilouge(1));
  EXPECT_TRUE(Same(route1->Pictures[6], {1650, 0, 0, 0, 0, 0, 780, 0, 0, 0, 0, 0, 0, 600, 800, 1}));
  EXPECT_TRUE(Same(route1->Pictures[7], {1800, 800, 0, 90, 565, 0, 570, 565, 0, 0, 0, 600, 565, 600, 75, 0}));
  EXPECT_TRUE(Same(route1->Pictures[8], {1800, -66, 0, 90, 0, 0, 570, 0, 0, 0, 0, 600, 0, 600, 66, 0}));
  const std::unique_ptr<CEpilouge> route3(new CEpilouge(3));
  EXPECT_TRUE(Same(route3->Pictures[10], {4230, 18, 52, 90, 18, 52, 210, 18, 52, 90, 1, 0, 0, 377, 491, 2}));
  const std::unique_ptr<CEpilouge> route5(new CEpilouge(5));
  EXPECT_TRUE(Same(route5->Texts[13], {3030, 553, 48, 30, 150, 30, 3, 1568, 0, 80, 1}));
}

}  // namespace
