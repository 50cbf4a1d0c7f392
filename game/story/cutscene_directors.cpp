/*
 * Lists the stage cutscene directors under their class names and finds one by name. Each row pairs
 * the class name as a string with a maker that allocates a new instance of that class.
 * FindDirector scans the rows in order with an exact string comparison and returns null when no
 * name matches.
 */
#include "game/story/cutscene_directors.h"

#include <cstring>
#include <iterator>

#include "game/story/stage_cutscenes.h"
#include "game/story/story_cutscenes.h"

namespace {

template <class T>
CCharacterControler* MakeDirector() {
  // Each listed class is checked at compile time against the person slot size, so a director too
  // large for PersonList's slots does not build.
  static_assert(FitsSlot<T, PersonSlotSize>);
  return new T();
}

// The name string comes from the class token itself, so a row's name always matches the class its
// maker builds.
#define DIRECTOR(name) \
  { .Name = #name, .Make = MakeDirector<name> }

// The rows follow the declaration order of stage_cutscenes.h. Lookup is linear, and the first row
// with a given name wins.
constexpr DIRECTOR_ROW Directors[] = {
    DIRECTOR(CCharacterControlerKaCh),
    DIRECTOR(CCharacterControlerKaGa),
    DIRECTOR(CCharacterControlerKaAr),
    DIRECTOR(CCharacterControlerKaKe),
    DIRECTOR(CCharacterControlerKaHm),
    DIRECTOR(CCharacterControlerKaAu),
    DIRECTOR(CCharacterControlerKaCx),
    DIRECTOR(CCharacterControlerKaFe),
    DIRECTOR(CCharacterControlerKaEd),
    DIRECTOR(CCharacterControlerKaLs),
    DIRECTOR(CCharacterControlerChKa),
    DIRECTOR(CCharacterControlerChGa),
    DIRECTOR(CCharacterControlerChAr),
    DIRECTOR(CCharacterControlerChKe),
    DIRECTOR(CCharacterControlerChAu),
    DIRECTOR(CCharacterControlerChFe),
    DIRECTOR(CCharacterControlerChEd),
    DIRECTOR(CCharacterControlerChLs),
    DIRECTOR(CCharacterControlerChHm),
    DIRECTOR(CCharacterControlerArKa),
    DIRECTOR(CCharacterControlerArCh),
    DIRECTOR(CCharacterControlerArGa),
    DIRECTOR(CCharacterControlerArAr),
    DIRECTOR(CCharacterControlerArKe),
    DIRECTOR(CCharacterControlerArAu),
    DIRECTOR(CCharacterControlerArCx),
    DIRECTOR(CCharacterControlerArEd),
    DIRECTOR(CCharacterControlerArLs),
    DIRECTOR(CCharacterControlerArHm),
    DIRECTOR(CCharacterControlerArFe),
    DIRECTOR(CCharacterControler1011),
    DIRECTOR(CCharacterControler1012),
    DIRECTOR(CCharacterControler1013),
    DIRECTOR(CCharacterControler1021),
    DIRECTOR(CCharacterControler1022),
    DIRECTOR(CCharacterControler1031),
    DIRECTOR(CCharacterControler1032),
    DIRECTOR(CCharacterControler1041),
    DIRECTOR(CCharacterControler1042),
    DIRECTOR(CCharacterControler1051),
    DIRECTOR(CCharacterControler1052),
    DIRECTOR(CCharacterControler1053),
    DIRECTOR(CCharacterControler1111),
    DIRECTOR(CCharacterControler1112),
    DIRECTOR(CCharacterControler1113),
    DIRECTOR(CCharacterControler1121),
    DIRECTOR(CCharacterControler1122),
    DIRECTOR(CCharacterControler1131),
    DIRECTOR(CCharacterControler1132),
    DIRECTOR(CCharacterControler1141),
    DIRECTOR(CCharacterControler1142),
    DIRECTOR(CCharacterControler1143),
    DIRECTOR(CCharacterControler1211),
    DIRECTOR(CCharacterControler1212),
    DIRECTOR(CCharacterControler1221),
    DIRECTOR(CCharacterControler1222),
    DIRECTOR(CCharacterControler1231),
    DIRECTOR(CCharacterControler1232),
    DIRECTOR(CCharacterControler1241),
    DIRECTOR(CCharacterControler1242),
    DIRECTOR(CCharacterControler1251),
    DIRECTOR(CCharacterControler1252),
    DIRECTOR(CCharacterControler1253),
    DIRECTOR(CCharacterControler1254),
};

#undef DIRECTOR

}  // namespace

// The name must be a valid C string, because it goes straight to strcmp.
const DIRECTOR_ROW* FindDirector(const char* name) {
  for (const DIRECTOR_ROW& row : Directors) {
    if (std::strcmp(row.Name, name) == 0) return &row;
  }
  // A name not in the table, including a class declared elsewhere, gives null.
  return nullptr;
}
