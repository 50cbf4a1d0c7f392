// An ordered list of text lines: filled from a text, a file or a downloaded document, written back as text
// or to a file, and read as a settings table whose lines hold key=value (split at the first '=').
#pragma once

#include <string>
#include <vector>

class CTextList {
 public:
  void Add(const std::string& line);
  void Clear();
  void Assign(const CTextList& other);
  int GetCount() const;
  // Empty when i is out of range.
  std::string Get(int i) const;
  // Ignored when i is out of range.
  void Set(int i, const std::string& line);

  // Every line followed by a line feed, the last one too.
  std::string GetText() const;
  // The lines of text, a carriage return before a line feed dropped; what follows the last line feed is
  // the last line, also when it is empty.
  void SetText(const std::string& text);

  // Files are text files: a carriage return before each line feed is dropped on reading, and each line
  // ends with a carriage return and a line feed on writing. Paths are game paths.
  // True when the file could be read; the list is emptied first in any case. Lines of any length are read
  // whole. A last line without a line feed is kept, an empty one after the last line feed is not.
  bool LoadFile(const std::string& path);
  // True when the whole text was written; the old file is replaced only then and stays whole otherwise.
  bool SaveFile(const std::string& path) const;
  // True when a whole, non-empty document arrived, converted to Shift_JIS; otherwise the list stays as it was.
  bool LoadUrl(const std::string& address, const std::string& agent);

  // Empty when i is out of range or the line has no '='.
  std::string GetKey(int i) const;
  std::string GetValue(int i) const;
  // The first line whose key equals key byte for byte, or -1.
  int FindKey(const std::string& key) const;
  std::string GetValue(const std::string& key) const;
  // Replaces the first line of that key with key=value, or appends it.
  void SetValue(const std::string& key, const std::string& value);
  void SetValue(const std::string& key, int value);

 private:
  std::vector<std::string> Lines;
};
