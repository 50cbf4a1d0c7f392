/*
 * Holds text as a list of lines and moves it to and from strings, files and web addresses, with
 * key=value access by line. SetText and LoadFile split differently: SetText steps over two-byte
 * characters and always adds the piece after the last line feed, while LoadFile searches plain
 * bytes and adds no line for an empty rest. An index outside the list reads as empty and writes
 * nothing.
 */
#include "libutil/textlist.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "libutil/encoding.h"
#include "libutil/sjis.h"
#include "libutil/util.h"
#include "platform/files.h"
#include "platform/replace_file.h"

namespace {

struct FreeDeleter {
  void operator()(char* buffer) const { std::free(buffer); }
};

}  // namespace

void CTextList::Add(const std::string& line) { Lines.push_back(line); }

void CTextList::Clear() { Lines.clear(); }

void CTextList::Assign(const CTextList& other) {
  if (&other != this) Lines = other.Lines;
}

int CTextList::GetCount() const { return static_cast<int>(Lines.size()); }

std::string CTextList::Get(int i) const { return i >= 0 && i < GetCount() ? Lines[static_cast<size_t>(i)] : ""; }

void CTextList::Set(int i, const std::string& line) {
  if (i >= 0 && i < GetCount()) Lines[static_cast<size_t>(i)] = line;
}

// A line feed follows every line, the last included, so passing the result to SetText adds one
// empty line at the end.
std::string CTextList::GetText() const {
  std::string text;
  for (const std::string& line : Lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The walk for each line feed goes on from the one before: the rest of the text starts on a character
// boundary, so it finds what a search from the start of that rest would.
void CTextList::SetText(const std::string& text) {
  Lines.clear();
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      // A carriage return just before the line feed is dropped: "a\r\nb" gives the lines a and b.
      const size_t end = i > start && text[i - 1] == '\r' ? i - 1 : i;
      Lines.push_back(text.substr(start, end - start));
      start = ++i;
    } else {
      i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
  }
  // The rest after the last line feed is always a line, so empty text gives one empty line.
  Lines.push_back(text.substr(start));
}

bool CTextList::LoadFile(const std::string& path) {
  Lines.clear();
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  // A folder opens as a stream here but is no file to read.
  if (::stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
  std::ifstream file(resolved, std::ios::binary);
  if (!file) return false;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return false;
  size_t start = 0;
  // Empty text gives no lines, and a final line feed adds no empty line: "a\n" gives just a.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    // Text mode reads a carriage return and a line feed as one line feed; a lone carriage return stays.
    const size_t stop = ended && end > start && text[end - 1] == '\r' ? end - 1 : end;
    Lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return true;
}

bool CTextList::SaveFile(const std::string& path) const {
  std::string text;
  for (const std::string& line : Lines) {
    text += line;
    // Every line, the last included, ends with a carriage return and a line feed.
    text += "\r\n";
  }
  return WriteFileReplacing(ResolvePath(path), text);
}

bool CTextList::LoadUrl(const std::string& address, const std::string& agent) {
  char* raw = nullptr;
  const size_t received = HttpGet(address, &raw, agent);
  // Taken at once so that the received block is released with std::free on every return.
  const std::unique_ptr<char, FreeDeleter> buffer(raw);
  if (received == 0) return false;
  // The text is read up to its first zero byte and converted before it is split.
  SetText(ToSjis(buffer.get()));
  return true;
}

std::string CTextList::GetKey(int i) const {
  const std::string line = Get(i);
  // The key is everything before the first '=' found on a character boundary; a line without one
  // has an empty key.
  const int equals = FindString(line, "=");
  return equals < 0 ? std::string() : line.substr(0, static_cast<size_t>(equals));
}

std::string CTextList::GetValue(int i) const {
  const std::string line = Get(i);
  const int equals = FindString(line, "=");
  return equals < 0 ? std::string() : line.substr(static_cast<size_t>(equals) + 1);
}

int CTextList::FindKey(const std::string& key) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetKey(i) == key) return i;
  }
  return -1;
}

std::string CTextList::GetValue(const std::string& key) const { return GetValue(FindKey(key)); }

void CTextList::SetValue(const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  const int i = FindKey(key);
  // Only the first line with that key is replaced; when there is none, a new line goes at the end.
  if (i >= 0) {
    Set(i, line);
  } else {
    Add(line);
  }
}

void CTextList::SetValue(const std::string& key, int value) { SetValue(key, IntToString(value)); }
