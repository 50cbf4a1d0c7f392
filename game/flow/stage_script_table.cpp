// What each stage of the story routes shows and fights.
#include "game/boss/bossfights.h"
#include "game/flow/stage_scripts.h"
#include "game/story/stage_cutscenes.h"

namespace {

// Each use names the maker function of one director class, so a table row holds a plain function
// pointer that makes that class only when the step runs.
template <class T>
constexpr MakeDirector Director = MakeDirectorOf<T>;
// The same for a boss fight class, whose maker passes on the place where the fight is built.
template <class T>
constexpr MakeFight Fight = MakeFightOf<T>;

}  // namespace

// Rows follow the order of ARRIVING_CHARACTER, because the stage scripts index the table by the
// boss value. Position picks the CharacterPosition entry where the fight is built. Kay, Char and
// Arc use their own player entries 0, 2 and 1, so Char's second form starts where Char does. Arc's
// first copy shares Arc's title, track and music rows but starts at entry 6.
const ARRIVAL_DATA ArrivalTable[NUM_ARRIVING_CHARACTERS] = {
    // Kay
    {.Position = 0, .SubtitleRow = 0, .SubtitleLines = 1, .TitleRow = 0, .Track = 1, .BgmRow = 0},
    // Char
    {.Position = 2, .SubtitleRow = 1, .SubtitleLines = 2, .TitleRow = 1, .Track = 3, .BgmRow = 1},
    // Arc
    {.Position = 1, .SubtitleRow = 2, .SubtitleLines = 1, .TitleRow = 2, .Track = 2, .BgmRow = 4},
    // Arc's first copy
    {.Position = 6, .SubtitleRow = 2, .SubtitleLines = 1, .TitleRow = 2, .Track = 2, .BgmRow = 4},
    // Gasper
    {.Position = 4, .SubtitleRow = 3, .SubtitleLines = 1, .TitleRow = 3, .Track = 6, .BgmRow = 2},
    // Kecha
    {.Position = 3, .SubtitleRow = 4, .SubtitleLines = 1, .TitleRow = 4, .Track = 5, .BgmRow = 3},
    // Sheep
    {.Position = 5, .SubtitleRow = 5, .SubtitleLines = 1, .TitleRow = 5, .Track = 15, .BgmRow = 6},
    // Char in her second form
    {.Position = 2, .SubtitleRow = 6, .SubtitleLines = 1, .TitleRow = 6, .Track = 4, .BgmRow = 5},
    // Fel
    {.Position = 9, .SubtitleRow = 7, .SubtitleLines = 1, .TitleRow = 7, .Track = 16, .BgmRow = 7},
};

// Kay's first stage, scenario 11. It has no second fight and no surprise, so its indices are: 0
// opening, 1 the Char fight, 2 the exit, 3 idle, and the end from 4 on.
const STAGE_SCRIPT_DATA CScenario011Data = {
    .Player = 0, .StageRow = 1, .Background = 10,
    .First = {.Arrival = Director<CCharacterControlerKaCh>, .Boss = ARRIVE_CHAR, .Fight = Fight<CBossControlerKN1a>},
    .NormalExit = Director<CCharacterControlerKaEd>};

// Kay's second stage is plain like the first: Gasper, then the normal exit.
const STAGE_SCRIPT_DATA CScenario012Data = {
    .Player = 0, .StageRow = 2, .Background = 8,
    .First = {.Arrival = Director<CCharacterControlerKaGa>, .Boss = ARRIVE_GASPER, .Fight = Fight<CBossControlerKN2a>},
    .NormalExit = Director<CCharacterControlerKaEd>};

// Kay's third stage has an extra part. From level 2 on, index 2 plays the surprise instead of the
// exit, 4 brings Sheep under stage row 7, 5 fights it, 6 exits, 7 idles and 8 ends. Its extra
// arrival sets Branch to 2 a second time.
const STAGE_SCRIPT_DATA CScenario013Data = {
    .Player = 0, .StageRow = 3, .Background = 7,
    .First = {.Arrival = Director<CCharacterControlerKaAr>, .Boss = ARRIVE_ARC, .Fight = Fight<CBossControlerKN3a>},
    .NormalExit = Director<CCharacterControlerKaEd>,
    .Surprise = Director<CCharacterControlerKaHm>, .ExtraStageRow = 7,
    .Extra = {.Arrival = Director<CCharacterControlerKaAu>, .Boss = ARRIVE_SHEEP, .Fight = Fight<CBossControlerKE1a>},
    .ExtraExit = Director<CCharacterControlerKaEd>,
    .ExtraArrivalBranches = true};

// Kay's fourth stage, with Kecha, is plain.
const STAGE_SCRIPT_DATA CScenario014Data = {
    .Player = 0, .StageRow = 4, .Background = 6,
    .First = {.Arrival = Director<CCharacterControlerKaKe>, .Boss = ARRIVE_KECHA, .Fight = Fight<CBossControlerKN4a>},
    .NormalExit = Director<CCharacterControlerKaEd>};

// Kay's last stage. Index 2 brings Char's second form under stage row 10 and index 3 fights it,
// which moves the exit or the surprise to index 4. In the extra part Fel arrives under row 8 at
// index 6, and the end comes at index 10.
const STAGE_SCRIPT_DATA CScenario015Data = {
    .Player = 0, .StageRow = 5, .Background = 9,
    .First = {.Arrival = Director<CCharacterControlerKaAr>, .Boss = ARRIVE_ARC, .Fight = Fight<CBossControlerKN5a>},
    .Second = {.Arrival = Director<CCharacterControlerKaCx>,
               .Boss = ARRIVE_CHAR_EX, .Fight = Fight<CBossControlerKN5b>},
    .NormalExit = Director<CCharacterControlerKaLs>,
    .Surprise = Director<CCharacterControlerKaHm>, .ExtraStageRow = 8,
    .Extra = {.Arrival = Director<CCharacterControlerKaFe>, .Boss = ARRIVE_FEL, .Fight = Fight<CBossControlerKE2a>},
    .ExtraExit = Director<CCharacterControlerKaLs>};

// Char's route starts here; Player 2 is Char's entry of CharacterPosition.
const STAGE_SCRIPT_DATA CScenario021Data = {
    .Player = 2, .StageRow = 1, .Background = 10,
    .First = {.Arrival = Director<CCharacterControlerChKe>, .Boss = ARRIVE_KECHA, .Fight = Fight<CBossControlerCN1a>},
    .NormalExit = Director<CCharacterControlerChEd>};

const STAGE_SCRIPT_DATA CScenario022Data = {
    .Player = 2, .StageRow = 2, .Background = 7,
    .First = {.Arrival = Director<CCharacterControlerChGa>, .Boss = ARRIVE_GASPER, .Fight = Fight<CBossControlerCN2a>},
    .NormalExit = Director<CCharacterControlerChEd>};

// Char's third stage has the same shape as Kay's: Sheep is the extra boss under row 7, and the
// extra arrival marks the branch.
const STAGE_SCRIPT_DATA CScenario023Data = {
    .Player = 2, .StageRow = 3, .Background = 7,
    .First = {.Arrival = Director<CCharacterControlerChAr>, .Boss = ARRIVE_ARC, .Fight = Fight<CBossControlerCN3a>},
    .NormalExit = Director<CCharacterControlerChEd>,
    .Surprise = Director<CCharacterControlerChHm>, .ExtraStageRow = 7,
    .Extra = {.Arrival = Director<CCharacterControlerChAu>, .Boss = ARRIVE_SHEEP, .Fight = Fight<CBossControlerCE1a>},
    .ExtraExit = Director<CCharacterControlerChEd>,
    .ExtraArrivalBranches = true};

// Char's last stage. Its second boss is Kay, placed at entry 0, which is also Kay's player entry.
const STAGE_SCRIPT_DATA CScenario024Data = {
    .Player = 2, .StageRow = 4, .Background = 9,
    .First = {.Arrival = Director<CCharacterControlerChAr>, .Boss = ARRIVE_ARC, .Fight = Fight<CBossControlerCN4a>},
    .Second = {.Arrival = Director<CCharacterControlerChKa>, .Boss = ARRIVE_KAY, .Fight = Fight<CBossControlerCN4b>},
    .NormalExit = Director<CCharacterControlerChLs>,
    .Surprise = Director<CCharacterControlerChHm>, .ExtraStageRow = 8,
    .Extra = {.Arrival = Director<CCharacterControlerChFe>, .Boss = ARRIVE_FEL, .Fight = Fight<CBossControlerCE2a>},
    .ExtraExit = Director<CCharacterControlerChLs>};

// Arc's route, with Player 1, begins with Gasper.
const STAGE_SCRIPT_DATA CScenario031Data = {
    .Player = 1, .StageRow = 1, .Background = 8,
    .First = {.Arrival = Director<CCharacterControlerArGa>, .Boss = ARRIVE_GASPER, .Fight = Fight<CBossControlerAN1a>},
    .NormalExit = Director<CCharacterControlerArEd>};

// Arc reaches an extra part already at stage 2. Here only the surprise sets Branch; the extra
// arrival leaves it as it is.
const STAGE_SCRIPT_DATA CScenario032Data = {
    .Player = 1, .StageRow = 2, .Background = 7,
    .First = {.Arrival = Director<CCharacterControlerArKa>, .Boss = ARRIVE_KAY, .Fight = Fight<CBossControlerAN2a>},
    .NormalExit = Director<CCharacterControlerArEd>,
    .Surprise = Director<CCharacterControlerArHm>, .ExtraStageRow = 7,
    .Extra = {.Arrival = Director<CCharacterControlerArAu>, .Boss = ARRIVE_SHEEP, .Fight = Fight<CBossControlerAE1a>},
    .ExtraExit = Director<CCharacterControlerArEd>};

// Arc fights its first copy, placed at entry 6 rather than at Arc's own entry. The extra boss is
// Kecha, under row 8.
const STAGE_SCRIPT_DATA CScenario033Data = {
    .Player = 1, .StageRow = 3, .Background = 6,
    .First = {.Arrival = Director<CCharacterControlerArAr>,
               .Boss = ARRIVE_ARC_COPY1, .Fight = Fight<CBossControlerAN3a>},
    .NormalExit = Director<CCharacterControlerArEd>,
    .Surprise = Director<CCharacterControlerArHm>, .ExtraStageRow = 8,
    .Extra = {.Arrival = Director<CCharacterControlerArKe>, .Boss = ARRIVE_KECHA, .Fight = Fight<CBossControlerAE3a>},
    .ExtraExit = Director<CCharacterControlerArEd>,
    .ExtraArrivalBranches = true};

// Arc's last stage. Unlike the last stages of Kay and Char, its normal exit and its extra exit are
// different cutscenes, and its extra stage row is 9.
const STAGE_SCRIPT_DATA CScenario034Data = {
    .Player = 1, .StageRow = 4, .Background = 9,
    .First = {.Arrival = Director<CCharacterControlerArKa>, .Boss = ARRIVE_KAY, .Fight = Fight<CBossControlerAN4a>},
    .Second = {.Arrival = Director<CCharacterControlerArCx>,
               .Boss = ARRIVE_CHAR_EX, .Fight = Fight<CBossControlerAN4b>},
    .NormalExit = Director<CCharacterControlerArEd>,
    .Surprise = Director<CCharacterControlerArHm>, .ExtraStageRow = 9,
    .Extra = {.Arrival = Director<CCharacterControlerArFe>, .Boss = ARRIVE_FEL, .Fight = Fight<CBossControlerAE2a>},
    .ExtraExit = Director<CCharacterControlerArLs>};
