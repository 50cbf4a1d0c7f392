/*
 * Checks CTextList: splitting text into lines and joining it, access by index, key=value lookup
 * and update, and loading and saving files. LinesOf and ListOf convert a list to a vector and
 * back, so each result is checked with one expectation. The file tests work in a fresh TempFolder
 * per test and use EntriesIn to show that a save leaves no stray files behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libutil/textlist.h"
#include "tests/libutil/test_folder.h"

namespace {

// Reads every line through Get, in index order, so a wrong count or order shows up as a vector
// mismatch.
std::vector<std::string> LinesOf(const CTextList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) lines.push_back(list.Get(i));
  return lines;
}

CTextList ListOf(const std::vector<std::string>& lines) {
  CTextList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

// Counts the entries directly in a folder, not in its subfolders. directory_iterator throws if the
// folder is missing.
size_t EntriesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

using Lines = std::vector<std::string>;

}  // namespace

// A trailing line feed yields a final empty line, so "a\nb\n" gives a, b and "". GetText then ends
// every line, that empty one included, with a line feed.
TEST(TextList, TextSplitsIntoLinesAndJoinsWithLineFeeds) {
  struct Case {
    std::string text;
    Lines lines;
    std::string joined;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b", ""}, "a\nb\n\n"},
      {"", {""}, "\n"},
      {"a\r\nb", {"a", "b"}, "a\nb\n"},
      {"a\rb\n\r", {"a\rb", "\r"}, "a\rb\n\r\n"},  // a carriage return alone stays in its line
      {"\r\n", {"", ""}, "\n\n"},
      {"\x95\nx\ny", {"\x95\nx", "y"}, "\x95\nx\ny\n"},  // a line feed after a lead byte is its second byte
  };
  for (const Case& c : cases) {
    CTextList list;
    // The stale line shows that SetText replaces the list's lines rather than adding to them.
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    EXPECT_EQ(list.GetText(), c.joined) << c.text;
  }
  // An empty list joins to nothing, while SetText("") holds one empty line that joins to "\n".
  EXPECT_EQ(CTextList().GetText(), "");
}

TEST(TextList, LinesByIndex) {
  CTextList list = ListOf({"a", "b\nc"});  // Add stores any string as it is
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(1), "b\nc");
  // Get outside [0, GetCount()) returns an empty string, and Set there changes nothing.
  EXPECT_EQ(list.Get(-1), "");
  EXPECT_EQ(list.Get(2), "");
  list.Set(-1, "x");
  list.Set(2, "x");
  EXPECT_EQ(LinesOf(list), (Lines{"a", "b\nc"}));
  list.Set(0, "z");
  EXPECT_EQ(LinesOf(list), (Lines{"z", "b\nc"}));

  CTextList copy;
  copy.Add("gone");
  copy.Assign(list);
  EXPECT_EQ(LinesOf(copy), LinesOf(list));
  // Assigning a list to itself must keep its lines, not clear them first.
  copy.Assign(copy);
  EXPECT_EQ(LinesOf(copy), LinesOf(list));
  // Clearing the copy leaves the source whole, so Assign copied the lines.
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(TextList, KeysAndValues) {
  // The key is the text before the first '=' and the value is everything after it. A line without
  // '=' has an empty key and an empty value.
  CTextList list = ListOf({"x=a=b", "plain", "=lead", "n=1", "n=2", "empty="});
  const char* keys[] = {"x", "", "", "n", "n", "empty"};
  const char* values[] = {"a=b", "", "lead", "1", "2", ""};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(list.GetKey(i), keys[i]) << i;
    EXPECT_EQ(list.GetValue(i), values[i]) << i;
  }
  EXPECT_EQ(list.GetKey(6), "");
  EXPECT_EQ(list.GetValue(-1), "");

  // The first match wins: "n" appears at 3 and 4, and 3 is returned. Matching is case sensitive.
  EXPECT_EQ(list.FindKey("n"), 3);
  EXPECT_EQ(list.FindKey(""), 1);  // the first line without '=' or beginning with it
  EXPECT_EQ(list.FindKey("x=a"), -1);  // a key never holds '='
  EXPECT_EQ(list.FindKey("N"), -1);
  EXPECT_EQ(list.GetValue("x"), "a=b");
  EXPECT_EQ(list.GetValue("missing"), "");

  // Only the first "n" line changes. A missing key is appended as a new last line. Integers are
  // written in decimal, so -5 becomes "new=-5".
  list.SetValue("n", "9");
  list.SetValue("new", -5);
  list.SetValue("x", 0);
  EXPECT_EQ(LinesOf(list), (Lines{"x=0", "plain", "=lead", "n=9", "n=2", "empty=", "new=-5"}));
}

class TextListFile : public testing::Test {
 protected:
  // An empty Path means no folder was made, and every file step would fail.
  void SetUp() override { ASSERT_FALSE(Folder.Path.empty()); }
  TempFolder Folder;
};

TEST_F(TextListFile, ReadsTextFilesLineByLine) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // Lines of any length are read whole.
  const std::string longLine(5000, 'q');
  // Unlike SetText, loading adds no empty line after the final line feed, and an empty file gives
  // no lines. A carriage return is removed only when a line feed follows it.
  const Case cases[] = {
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},  // no empty line after the last line feed
      {"a\rb\r\nc\r", {"a\rb", "c\r"}},
      {"", {}},
      {"\n", {""}},
      {longLine + "\nx", {longLine, "x"}},
      {"before\n" + longLine + "\r\nafter\n", {"before", longLine, "after"}},
      {longLine, {longLine}},
  };
  for (const Case& c : cases) {
    Folder.Write("list.txt", c.bytes);
    CTextList list;
    list.Add("old");
    EXPECT_TRUE(list.LoadFile(Folder / "list.txt"));
    // Only the first 20 bytes go into the failure message, which keeps the 5000-byte cases
    // readable.
    EXPECT_EQ(LinesOf(list), c.lines) << c.bytes.substr(0, 20);
  }

  // Game paths are resolved as the game's files are.
  Folder.Write("Lists/Keys.txt", "k=v\n");
  CTextList list;
  EXPECT_TRUE(list.LoadFile(Folder / "LISTS\\keys.TXT"));
  EXPECT_EQ(list.GetValue("k"), "v");

  // A missing file and a directory both fail, and the list is left empty, not holding its stale
  // line.
  for (const char* missing : {"none.txt", "Lists"}) {
    list.Add("old");
    EXPECT_FALSE(list.LoadFile(Folder / missing)) << missing;
    EXPECT_EQ(list.GetCount(), 0) << missing;
  }
}

TEST_F(TextListFile, WritesCarriageReturnAndLineFeedAndReadsItBack) {
  const std::string longLine(5000, 'w');
  const CTextList list = ListOf({"a", "", "k=v", longLine, ""});
  ASSERT_TRUE(list.SaveFile(Folder / "out.txt"));
  // Every line, the last empty one included, ends in "\r\n". The reload gives the same five lines,
  // since the final pair adds no line.
  EXPECT_EQ(Folder.Read("out.txt"), "a\r\n\r\nk=v\r\n" + longLine + "\r\n\r\n");
  CTextList back;
  ASSERT_TRUE(back.LoadFile(Folder / "out.txt"));
  EXPECT_EQ(LinesOf(back), LinesOf(list));

  ASSERT_TRUE(CTextList().SaveFile(Folder / "OUT.TXT"));  // the existing file, emptied
  EXPECT_EQ(Folder.Read("out.txt"), "");
  // OUT.TXT resolved to the existing out.txt, and no second file was made.
  EXPECT_EQ(EntriesIn(Folder.Path), 1u);
}

TEST_F(TextListFile, SavesThroughALinkToTheFileItNames) {
  Folder.Write("dots/keys.txt", "k=old\r\n");
  std::filesystem::create_directories(Folder / "Lists");
  std::filesystem::create_symlink("../dots/keys.txt", Folder / "Lists/keys.txt");
  ASSERT_TRUE(ListOf({"k=new"}).SaveFile(Folder / "LISTS\\Keys.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(Folder / "Lists/keys.txt"));
  // The link still exists and its target received the new text, so the save wrote through the link
  // rather than replacing it.
  EXPECT_EQ(Folder.Read("dots/keys.txt"), "k=new\r\n");
  EXPECT_EQ(EntriesIn(Folder / "Lists"), 1u);
  EXPECT_EQ(EntriesIn(Folder / "dots"), 1u);
}

TEST_F(TextListFile, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = "first\r\nsecond\r\n";
  Folder.Write("keep.txt", old);
  // 100 lines of 100 bytes plus "\r\n" make 10200 bytes, far above the 512-byte limit set below.
  const CTextList big = ListOf(Lines(100, std::string(100, 'b')));

  // A disk that fills up mid-write: the file size limit stands in for it.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ left at its default, writing past the limit would end the test program. While it
  // is ignored, the write fails instead.
  const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved512 = big.SaveFile(Folder / "keep.txt");
  // The limit and the handler are restored before any expectation, so later tests and file writes
  // run unlimited.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved512);
  EXPECT_EQ(Folder.Read("keep.txt"), old);

  std::filesystem::create_directories(Folder / "folder");
  EXPECT_FALSE(big.SaveFile(Folder / "folder"));
  EXPECT_FALSE(big.SaveFile(Folder / "missing\\keep.txt"));
  EXPECT_EQ(Folder.Read("keep.txt"), old);
  // The two entries are keep.txt and the folder made above.
  EXPECT_EQ(EntriesIn(Folder.Path), 2u) << "no temporary file is left behind";
}
