// The 149 conversations: each id makes its class with its number of rows, the four given in full row for
// row, the rules every row keeps (checked over the whole table), and the short and long ones on the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/core/padmap.h"
#include "game/story/communication_table.h"
#include "game/story/conversation_rows.h"
#include "game/story/conversations.h"
#include "test_story_fixture.h"

namespace {

// Rows per conversation as listed, grouped by series, player and stage.
const std::map<int, int>& RowCounts() {
  static const std::map<int, int> counts = [] {
    const std::vector<std::pair<int, std::vector<int>>> stages = {
        {11, {3, 1, 2, 7, 4}},          {12, {3, 4, 2, 2, 1, 5}},       {13, {3, 1, 1, 2, 1, 2, 2}},
        {14, {8, 6, 4, 1}},             {15, {8, 2, 3, 1, 4, 3, 1, 4}}, {21, {4, 1, 7, 1, 2}},
        {22, {7, 2, 4, 1, 2}},          {23, {1, 1, 2, 1, 1}},          {24, {8, 2, 1, 7, 4, 4}},
        {31, {6, 5, 6}},                {32, {4, 2, 1, 2, 1}},          {33, {2, 7, 1, 6}},
        {34, {3, 6, 2, 7, 2, 3, 2, 2, 3}}, {111, {6, 1, 1, 3, 7, 3, 1}}, {112, {5, 4, 2, 1, 1, 3}},
        {113, {5, 2, 3, 1, 2, 2}},      {114, {8, 7, 2}},               {115, {5, 1, 4, 3, 4, 2, 5, 2}},
        {121, {3, 1, 6, 1, 2}},         {122, {3, 4, 1, 3}},            {123, {3, 1, 3}},
        {124, {4, 4, 2, 1, 6, 3, 4, 6}}, {131, {6, 5, 8}},              {132, {5, 3, 3, 2, 1}},
        {133, {2, 7, 6}},               {134, {1, 4, 3, 7}},            {135, {4, 4, 3, 8, 1, 1, 2, 3, 2, 3, 2, 2}},
    };
    std::map<int, int> m;
    for (const auto& [stage, rows] : stages) {
      for (size_t n = 0; n < rows.size(); ++n) m[stage * 10 + int(n) + 1] = rows[n];
    }
    return m;
  }();
  return counts;
}

std::vector<CONVERSATION_ROW> RowsOf(int id) {
  std::vector<CONVERSATION_ROW> rows;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    if (r.Id == id) rows.push_back(r);
  }
  return rows;
}

std::array<int, 7> Fields(const MESSAGE_DATA& m) {
  return {m.LeftFace, m.RightFace, m.Speaker, m.Page, m.FirstLine, m.LineNum, m.NamePlate};
}

bool SpeakerShown(const CONVERSATION_ROW& r) {
  return (r.Speaker == 1 && r.LeftFace != MESSAGE_NONE) || (r.Speaker == 2 && r.RightFace != MESSAGE_NONE);
}

}  // namespace

class ConversationTest : public StoryTest {};

// Every id makes its own class holding the blank message and its rows; no other number makes anything.
TEST_F(ConversationTest, EveryIdMakesItsClassWithItsRows) {
  ASSERT_EQ(RowCounts().size(), 149u);
  int rows = 0;
  for (const auto& [id, count] : RowCounts()) {
    SCOPED_TRACE("id " + std::to_string(id));
    Clear();
    CCommunication* made = CreateCommunication(id);
    ASSERT_NE(made, nullptr);
    const COMMUNICATION_ROW* row = FindCommunication(id);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(std::string(typeid(*made).name()).ends_with(row->Name));
    EXPECT_EQ(made->MessageNum, count + 1);
    EXPECT_EQ(int(RowsOf(id).size()), count);
    rows += count;
  }
  EXPECT_EQ(rows, NumConversationRows);
  // The table runs in id order.
  EXPECT_TRUE(std::is_sorted(ConversationRows.begin(), ConversationRows.end(),
                             [](const CONVERSATION_ROW& a, const CONVERSATION_ROW& b) { return a.Id < b.Id; }));
  Clear();
  for (int id : {-1, 0, 110, 116, 159, 250, 1000, 1119, 1234, 1363, 111 + 65536}) {
    EXPECT_EQ(CreateCommunication(id), nullptr) << id;
  }
  EXPECT_EQ(Count(Game->PersonList.get()), 0);
}

// The four conversations given in full, row for row, as the messages after the blank one.
TEST_F(ConversationTest, TheGivenConversationsHoldTheirRows) {
  const std::map<int, std::vector<std::array<int, 7>>> given = {
      {111, {{4, 101, 1, 0, 2, 1, 0}, {66, 101, 1, 0, 3, 2, 3}, {66, 101, 1, 0, 5, 1, 3}}},
      {221,
       {{33, 3, 2, 0, 226, 1, 0}, {33, 3, 1, 0, 227, 1, 2}, {33, 4, 2, 0, 228, 1, 0}, {32, 4, 1, 0, 229, 1, 2},
        {32, 5, 2, 0, 230, 1, 0}, {32, 5, 2, 0, 189, 2, 0}, {33, 5, 1, 0, 191, 1, 2}}},
      {1121,
       {{32, 4, 2, 2, 41, 1, 0}, {32, 4, 1, 2, 42, 1, 2}, {32, 5, 2, 2, 43, 1, 0}, {32, 5, 2, 2, 44, 1, 0},
        {101, 5, 3, 2, 46, 1, 9}}},
      {1332,
       {{21, 145, 2, 3, 224, 1, 12}, {21, 164, 2, 3, 225, 2, 13}, {21, 164, 1, 3, 227, 2, 1},
        {21, 131, 2, 3, 229, 2, 11}, {21, 131, 1, 3, 231, 2, 1}, {21, 129, 2, 3, 233, 1, 11},
        {21, 145, 1, 3, 234, 3, 1}}},
  };
  for (const auto& [id, rows] : given) {
    SCOPED_TRACE("id " + std::to_string(id));
    Clear();
    CCommunication* made = CreateCommunication(id);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->MessageNum, int(rows.size()) + 1);
    const std::array<int, 7> blank = {101, 101, 4, 101, 0, 0, 0};
    EXPECT_EQ(Fields(made->Message[0]), blank);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Fields(made->Message[i + 1]), rows[i]) << "row " << i + 1;
  }
}

// The rules of every row: the counts of lines and speakers, the one shared line, each group's page and run
// of lines, the face codes and rows, the plates with their exceptions.
TEST_F(ConversationTest, EveryRowKeepsTheRules) {
  std::map<int, int> lineNums, speakers, plates;
  std::map<std::pair<int, int>, std::vector<int>> lineUsers;
  const std::set<int> left = {0,  1,  2,  3,  4,  5,  16, 17, 20, 21, 32,  33,  34,  35,  36, 37,
                              38, 49, 64, 66, 80, 82, 83, 112, 113, 114, 115, 101};
  const std::set<int> right = {0,  1,  2,  3,  4,  5,  16, 17, 19, 20, 21,  22,  32,  33,  34,  35,
                               36, 38, 39, 48, 49, 64, 65, 66, 67, 80, 81,  82,  83,  96,  97,  113,
                               114, 115, 129, 130, 131, 144, 145, 147, 162, 164, 101};
  const int plateOfRow[11] = {0, 1, 2, 2, 3, 4, 5, 6, 11, 12, 13};
  // Page and run of lines of each group: series, player.
  struct RUN {
    int Page, First, Last;
  };
  const std::map<int, RUN> runs = {{1, {0, 2, 146}},   {2, {0, 166, 285}}, {3, {1, 4, 125}},
                                   {11, {2, 5, 203}},  {12, {3, 4, 127}},  {13, {3, 166, 324}}};
  std::map<int, std::pair<int, int>> spans;  // group: lowest and highest line used
  std::vector<std::string> offTable, withoutPortrait;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    const std::string row = std::to_string(r.Id) + " (" + std::to_string(r.LeftFace) + ", " +
                            std::to_string(r.RightFace) + ", " + std::to_string(r.Speaker) + ", plate " +
                            std::to_string(r.NamePlate) + ")";
    SCOPED_TRACE(row);
    ++lineNums[r.LineNum];
    ++speakers[r.Speaker];
    ++plates[r.NamePlate];
    const int group = r.Id / 1000 * 10 + r.Id / 100 % 10;
    const RUN& run = runs.at(group);
    EXPECT_EQ(r.Page, run.Page);
    EXPECT_GE(r.FirstLine, run.First);
    EXPECT_LE(r.FirstLine + r.LineNum - 1, run.Last);
    auto& span = spans.try_emplace(group, 1000, -1).first->second;
    span = {std::min(span.first, r.FirstLine), std::max(span.second, r.FirstLine + r.LineNum - 1)};
    for (int l = r.FirstLine; l < r.FirstLine + r.LineNum; ++l) lineUsers[{r.Page, l}].push_back(r.Id);

    EXPECT_TRUE(left.count(r.LeftFace));
    EXPECT_TRUE(right.count(r.RightFace));
    for (int face : {r.LeftFace, r.RightFace}) {
      EXPECT_TRUE(face == MESSAGE_NONE || face % 16 < 8);
    }
    EXPECT_TRUE(r.LeftFace == MESSAGE_NONE || r.LeftFace / 16 < 8);  // rows 8 to 10 only on the right

    if (!SpeakerShown(r)) {
      withoutPortrait.push_back(row);
    } else {
      const int face = r.Speaker == 1 ? r.LeftFace : r.RightFace;
      if (plateOfRow[face / 16] != r.NamePlate) offTable.push_back(row);
    }
  }
  EXPECT_EQ(lineNums, (std::map<int, int>{{1, 398}, {2, 79}, {3, 5}}));
  EXPECT_EQ(speakers, (std::map<int, int>{{1, 262}, {2, 219}, {3, 1}}));
  for (const auto& [group, run] : runs) {
    EXPECT_EQ(spans[group], std::make_pair(run.First, run.Last)) << "group " << group;
  }
  for (const auto& [line, users] : lineUsers) {
    if (line == std::make_pair(2, 193)) {
      EXPECT_EQ(users, (std::vector<int>{1156, 1157}));
    } else {
      EXPECT_EQ(users.size(), 1u) << "page " << line.first << " line " << line.second;
    }
  }
  // One left speaker of row 0 with plate 1, one right speaker of row 1 with plate 2, one of row 2 with 1.
  ASSERT_EQ(offTable.size(), 3u);
  int exceptions = 0;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    if (!SpeakerShown(r)) continue;
    const int face = r.Speaker == 1 ? r.LeftFace : r.RightFace;
    exceptions += (r.Speaker == 1 && face / 16 == 0 && r.NamePlate == 1) ||
                  (r.Speaker == 2 && face / 16 == 1 && r.NamePlate == 2) ||
                  (r.Speaker == 2 && face / 16 == 2 && r.NamePlate == 1);
  }
  EXPECT_EQ(exceptions, 3);
  // Four rows without the speaker's portrait: plate 9 in three, and 1224's with both faces gone shows plate 4.
  ASSERT_EQ(withoutPortrait.size(), 4u);
  int plate9 = 0;
  for (const CONVERSATION_ROW& r : ConversationRows) {
    if (SpeakerShown(r)) continue;
    if (r.Id == 1224) {
      EXPECT_EQ(r.LeftFace, MESSAGE_NONE);
      EXPECT_EQ(r.RightFace, MESSAGE_NONE);
      EXPECT_EQ(r.Speaker, 1);
      EXPECT_EQ(r.NamePlate, 4);
    } else {
      plate9 += r.NamePlate == 9;
    }
  }
  EXPECT_EQ(plate9, 3);
  EXPECT_EQ(plates[9], 3);
  for (int unused : {7, 8, 10}) EXPECT_EQ(plates.count(unused), 0u) << unused;
}

// 0112 shows its one page on frame 6 and ends at the next advance; 1360, named by no script, is made like the
// others; an eight-row conversation runs through its nine messages.
TEST_F(ConversationTest, ShortAndLongConversationsRunTheirPages) {
  CCommunication* one = CreateCommunication(112);
  ASSERT_NE(one, nullptr);
  const CTaskHandle handle(one);
  auto tick = [](bool slow) {
    reinterpret_cast<uint8_t*>(&NextPad())[PAD_SLOW] = slow ? 0x80 : 0;
    CBrakel::MoveAll(Game->PersonList.get());
  };
  for (int f = 1; f <= 5; ++f) tick(false);
  EXPECT_EQ(one->MessageIndex, 0);
  tick(false);
  EXPECT_EQ(one->MessageIndex, 1);
  ASSERT_NE(one->Story.Get(), nullptr);
  EXPECT_EQ(one->Story.Get()->Message.FirstLine, RowsOf(112)[0].FirstLine);
  for (int f = 7; f <= 30; ++f) tick(false);
  EXPECT_TRUE(handle.IsAlive());
  for (int f = 0; f < 6; ++f) tick(true);
  EXPECT_EQ(one->MessageIndex, 2);
  tick(false);
  EXPECT_FALSE(handle.IsAlive());

  Clear();
  EXPECT_NE(dynamic_cast<CCommunication1360*>(CreateCommunication(1360)), nullptr);

  Clear();
  CCommunication* eight = CreateCommunication(141);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->MessageNum, 9);
  const CTaskHandle eightHandle(eight);
  int gone = 0;
  for (int f = 1; f <= 80 && !gone; ++f) {
    tick(true);
    if (!eightHandle.IsAlive()) gone = f;
  }
  // Advances on frames 6, 12, ..., 54: the ninth closes it.
  EXPECT_EQ(gone, 55);
}

// The runner makes a conversation by id (none for an id without a class) or from its own rows, and names
// each live one in its summary.
TEST_F(ConversationTest, TheRunnerMakesConversationsAndSummarisesThem) {
  EXPECT_FALSE(Run->Runner.StartConversation(1234));
  EXPECT_EQ(Count(Game->PersonList.get()), 0);
  ASSERT_TRUE(Run->Runner.StartConversation(1332));
  Frame();
  EXPECT_NE(Run->Runner.GetSummary().find("\nconversation CCommunication1332 message 0/7\n"), std::string::npos);

  Clear();
  std::vector<MESSAGE_ROW> rows;
  std::string error;
  EXPECT_FALSE(ParseMessageRows("1,2,3,4,5,6", &rows, &error));
  EXPECT_FALSE(ParseMessageRows(";1,2,3,4,5,6,7", &rows, &error));
  EXPECT_FALSE(ParseMessageRows("1,2,3,4,5,6,7,8", &rows, &error));
  EXPECT_FALSE(ParseMessageRows("1,2,x,4,5,6,7", &rows, &error));
  ASSERT_TRUE(ParseMessageRows("32,5,2,2,41,3,0;4,101,1,0,2,1,0", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (MESSAGE_ROW{4, 101, 1, 0, 2, 1, 0}));
  Run->Runner.StartMessages(rows);
  for (int f = 0; f < 6; ++f) Frame();
  EXPECT_NE(Run->Runner.GetSummary().find("\nconversation CHeadlessCommunication message 1/2\n"), std::string::npos);
}
