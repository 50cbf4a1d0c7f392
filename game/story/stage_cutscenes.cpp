#include "game/story/stage_cutscenes.h"

#include "game/story/tipaction.h"

namespace {

enum CUTSCENE_PATTERN : int32_t {
  // The player walks to its mark, waits, then stays while the arriving character comes in.
  ARRIVAL_WITH_PAUSE,
  // The player walks to its mark, then stays while the arriving character comes in.
  ARRIVAL,
  // Both walk in one step.
  ARRIVAL_TOGETHER,
  // The player walks to its mark and stands under a surprise balloon.
  SURPRISE,
  // The player walks to its mark, stands, and leaves far off the right edge.
  EXIT,
  // The same with a fade to black and back as it leaves.
  LAST_EXIT,
};

struct SPOT {
  int32_t X;
  int32_t Y;
};

struct STAGE_CUTSCENE {
  CUTSCENE_PATTERN Pattern;
  int32_t Player;  // actor code of the player's character: its id in action 0
  SPOT Mark;
  int32_t Arriving;  // actor code of the arriving character, -1 for none
  SPOT Start;       // where the arriving character is placed first
  SPOT Place;       // where it arrives
  SPOT Effect;      // the surprise balloon
  int32_t EffectDelay;
};

constexpr int32_t Kay = CHARACTER_KAY;
constexpr int32_t Char = CHARACTER_CHAR;
constexpr int32_t Arc = CHARACTER_ARC;
constexpr int32_t None = -1;
// Char in her second form: action 5 of her boss-side set.
constexpr int32_t CharSecondForm = 5 * 16 + CHARACTER_CHAR;

constexpr SPOT KayMark{305, 225};
constexpr SPOT CharMark{225, 225};
constexpr SPOT ArcMark{225, 210};
constexpr SPOT ArcLowMark{225, 225};
constexpr SPOT Far{928, 200};
constexpr SPOT FarLow{928, 680};
constexpr SPOT Front{500, 225};
constexpr SPOT FrontLow{500, 559};
constexpr SPOT OffRight{1600, 100};
constexpr SPOT Nowhere{0, 0};

constexpr int32_t WalkFrames = 60;
constexpr int32_t PauseFrames = 150;
constexpr int32_t StandFrames = 120;
constexpr int32_t LeaveFrames = 90;
constexpr int32_t LastFadeFrames = 90;
constexpr int32_t SurpriseBalloon = 3;

// The scripts, one row each.
constexpr STAGE_CUTSCENE KaCh{ARRIVAL_WITH_PAUSE, Kay, KayMark, CHARACTER_CHAR, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaGa{ARRIVAL_WITH_PAUSE, Kay, KayMark, CHARACTER_GASPER, FarLow, FrontLow, Nowhere, 0};
constexpr STAGE_CUTSCENE KaAr{ARRIVAL_WITH_PAUSE, Kay, KayMark, CHARACTER_ARC, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaKe{ARRIVAL_WITH_PAUSE, Kay, KayMark, CHARACTER_KECHA, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaHm{SURPRISE, Kay, KayMark, None, Nowhere, Nowhere, {335, 215}, 1};
constexpr STAGE_CUTSCENE KaAu{ARRIVAL, Kay, KayMark, CHARACTER_SHEEP, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaCx{ARRIVAL_WITH_PAUSE, Kay, KayMark, CharSecondForm, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaFe{ARRIVAL, Kay, KayMark, CHARACTER_FEL, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE KaEd{EXIT, Kay, KayMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE KaLs{LAST_EXIT, Kay, KayMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE ChKa{ARRIVAL_WITH_PAUSE, Char, CharMark, CHARACTER_KAY, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ChGa{ARRIVAL_WITH_PAUSE, Char, CharMark, CHARACTER_GASPER, FarLow, FrontLow, Nowhere, 0};
constexpr STAGE_CUTSCENE ChAr{ARRIVAL_WITH_PAUSE, Char, CharMark, CHARACTER_ARC, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ChKe{ARRIVAL_WITH_PAUSE, Char, CharMark, CHARACTER_KECHA, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ChAu{ARRIVAL, Char, CharMark, CHARACTER_SHEEP, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ChFe{ARRIVAL, Char, CharMark, CHARACTER_FEL, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ChEd{EXIT, Char, CharMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE ChLs{LAST_EXIT, Char, CharMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE ChHm{SURPRISE, Char, CharMark, None, Nowhere, Nowhere, {255, 186}, 59};
constexpr STAGE_CUTSCENE ArKa{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CHARACTER_KAY, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArCh{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CHARACTER_CHAR, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArGa{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CHARACTER_GASPER, FarLow, FrontLow, Nowhere, 0};
constexpr STAGE_CUTSCENE ArAr{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CHARACTER_ARC_COPY1, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArKe{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CHARACTER_KECHA, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArAu{ARRIVAL_TOGETHER, Arc, ArcMark, CHARACTER_SHEEP, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArCx{ARRIVAL_WITH_PAUSE, Arc, ArcMark, CharSecondForm, Far, Front, Nowhere, 0};
constexpr STAGE_CUTSCENE ArEd{EXIT, Arc, ArcMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE ArLs{LAST_EXIT, Arc, ArcMark, None, Nowhere, Nowhere, Nowhere, 0};
constexpr STAGE_CUTSCENE ArHm{SURPRISE, Arc, ArcLowMark, None, Nowhere, Nowhere, {267, 202}, 1};
constexpr STAGE_CUTSCENE ArFe{ARRIVAL, Arc, ArcLowMark, CHARACTER_FEL, Far, Front, Nowhere, 0};

// The position setters by character id.
constexpr void (CBrakel::*PositionSetter[CharacterCount])(float, float) = {
    &CBrakel::SetKayPosition,      &CBrakel::SetArcPosition,      &CBrakel::SetCharPosition,
    &CBrakel::SetKechaPosition,    &CBrakel::SetGasperPosition,   &CBrakel::SetSheepPosition,
    &CBrakel::SetArcCopy1Position, &CBrakel::SetArcCopy2Position, &CBrakel::SetArcCopy3Position,
    &CBrakel::SetFelPosition};

// Fills the director's steps from the row. The player's rows come first in a step, on the player side.
void Build(CCharacterControler& d, const STAGE_CUTSCENE& s) {
  const SPOT m = s.Mark;
  if (s.Arriving != None) (Game->*PositionSetter[s.Arriving % 16])(float(s.Start.X), float(s.Start.Y));
  const auto arrive = [&](int n) { d.AddActor(n, s.Place.X, s.Place.Y, WalkFrames, s.Arriving, 1); };

  d.StartStep(0);
  d.AddActor(0, m.X, m.Y, WalkFrames, s.Player, 0);
  switch (s.Pattern) {
    case ARRIVAL_WITH_PAUSE:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, PauseFrames, s.Player, 0);
      d.StartStep(2);
      d.AddActor(2, m.X, m.Y, WalkFrames, s.Player, 0);
      arrive(2);
      break;
    case ARRIVAL:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, WalkFrames, s.Player, 0);
      arrive(1);
      break;
    case ARRIVAL_TOGETHER: arrive(0); break;
    case SURPRISE:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, StandFrames, s.Player, 0);
      d.SetStepEffect(1, s.Effect.X, s.Effect.Y, SurpriseBalloon, s.EffectDelay);
      break;
    case EXIT:
    case LAST_EXIT:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, StandFrames, s.Player, 0);
      d.StartStep(2);
      d.AddActor(2, OffRight.X, OffRight.Y, LeaveFrames, s.Player, 0);
      if (s.Pattern == LAST_EXIT) d.SetStepFade(2, LastFadeFrames);
      break;
  }
}

}  // namespace

CCharacterControlerKaCh::CCharacterControlerKaCh() { Build(*this, KaCh); }
CCharacterControlerKaGa::CCharacterControlerKaGa() { Build(*this, KaGa); }
CCharacterControlerKaAr::CCharacterControlerKaAr() { Build(*this, KaAr); }
CCharacterControlerKaKe::CCharacterControlerKaKe() { Build(*this, KaKe); }
CCharacterControlerKaHm::CCharacterControlerKaHm() { Build(*this, KaHm); }
CCharacterControlerKaAu::CCharacterControlerKaAu() { Build(*this, KaAu); }
CCharacterControlerKaCx::CCharacterControlerKaCx() { Build(*this, KaCx); }
CCharacterControlerKaFe::CCharacterControlerKaFe() { Build(*this, KaFe); }
CCharacterControlerKaEd::CCharacterControlerKaEd() { Build(*this, KaEd); }
CCharacterControlerKaLs::CCharacterControlerKaLs() { Build(*this, KaLs); }
CCharacterControlerChKa::CCharacterControlerChKa() { Build(*this, ChKa); }
CCharacterControlerChGa::CCharacterControlerChGa() { Build(*this, ChGa); }
CCharacterControlerChAr::CCharacterControlerChAr() { Build(*this, ChAr); }
CCharacterControlerChKe::CCharacterControlerChKe() { Build(*this, ChKe); }
CCharacterControlerChAu::CCharacterControlerChAu() { Build(*this, ChAu); }
CCharacterControlerChFe::CCharacterControlerChFe() { Build(*this, ChFe); }
CCharacterControlerChEd::CCharacterControlerChEd() { Build(*this, ChEd); }
CCharacterControlerChLs::CCharacterControlerChLs() { Build(*this, ChLs); }
CCharacterControlerChHm::CCharacterControlerChHm() { Build(*this, ChHm); }
CCharacterControlerArKa::CCharacterControlerArKa() { Build(*this, ArKa); }
CCharacterControlerArCh::CCharacterControlerArCh() { Build(*this, ArCh); }
CCharacterControlerArGa::CCharacterControlerArGa() { Build(*this, ArGa); }
CCharacterControlerArAr::CCharacterControlerArAr() { Build(*this, ArAr); }
CCharacterControlerArKe::CCharacterControlerArKe() { Build(*this, ArKe); }
CCharacterControlerArAu::CCharacterControlerArAu() { Build(*this, ArAu); }
CCharacterControlerArCx::CCharacterControlerArCx() { Build(*this, ArCx); }
CCharacterControlerArEd::CCharacterControlerArEd() { Build(*this, ArEd); }
CCharacterControlerArLs::CCharacterControlerArLs() { Build(*this, ArLs); }
CCharacterControlerArHm::CCharacterControlerArHm() { Build(*this, ArHm); }
CCharacterControlerArFe::CCharacterControlerArFe() { Build(*this, ArFe); }
