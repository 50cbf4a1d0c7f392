#include "tools/standin/output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FilesFolder = "files";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The entry of dir named `name`, or failing that one whose name differs only in case.
std::optional<fs::path> FindEntry(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return dir / name;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameIgnoringCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

std::optional<Bytes> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes through a temporary file renamed into place, so that a reader never sees half a file.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
  fs::path temporary = path;
  temporary += ".standin-tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(static_cast<const char*>(data), std::streamsize(size));
    if (!file) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace

uint64_t HashBytes(const Bytes& bytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

OutputFolder::OutputFolder(fs::path root) : Root(std::move(root)) {
  std::optional<fs::path> files = FindEntry(Root, FilesFolder);
  if (!files) return;
  std::ifstream manifest(*files / ManifestName);
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string hash, key;
    if (!(fields >> hash) || !std::getline(fields >> std::ws, key) || key.empty()) continue;
    try {
      Manifest[key] = std::stoull(hash, nullptr, 16);
    } catch (const std::exception&) {
      // A damaged line only forgets that entry: its file is then treated as the user's.
    }
  }
}

fs::path OutputFolder::Directory(std::string_view folder) {
  fs::path dir = Root;
  for (std::string_view component : {FilesFolder, folder}) {
    if (component.empty()) continue;
    std::optional<fs::path> found = FindEntry(dir, component);
    dir = found ? *found : dir / component;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

OutputFolder::Target OutputFolder::Resolve(std::string_view folder, std::string_view name) {
  fs::path dir = Directory(folder);
  Target target{dir / name, fs::relative(dir / name, Root).generic_string()};
  std::optional<fs::path> found = FindEntry(dir, name);
  if (found && found->filename() != name) target.Path.clear();
  return target;
}

bool OutputFolder::MayWrite(std::string_view folder, std::string_view name) {
  std::lock_guard<std::mutex> guard(Lock);
  Target target = Resolve(folder, name);
  if (target.Path.empty()) return false;
  std::error_code ec;
  if (!fs::exists(target.Path, ec)) return true;
  auto entry = Manifest.find(target.Key);
  std::optional<Bytes> current = ReadFile(target.Path);
  return entry != Manifest.end() && current && HashBytes(*current) == entry->second;
}

WriteResult OutputFolder::Write(std::string_view folder, std::string_view name, const Bytes& content) {
  std::lock_guard<std::mutex> guard(Lock);
  Target target = Resolve(folder, name);
  if (target.Path.empty()) return WriteResult::Kept;
  std::error_code ec;
  if (fs::exists(target.Path, ec)) {
    std::optional<Bytes> current = ReadFile(target.Path);
    if (!current) return WriteResult::Kept;
    if (*current == content) {
      Manifest[target.Key] = HashBytes(content);
      return WriteResult::Unchanged;
    }
    auto entry = Manifest.find(target.Key);
    if (entry == Manifest.end() || entry->second != HashBytes(*current)) {
      if (entry != Manifest.end()) Manifest.erase(entry);
      return WriteResult::Kept;
    }
  }
  if (!WriteFile(target.Path, content.data(), content.size())) return WriteResult::Failed;
  Manifest[target.Key] = HashBytes(content);
  return WriteResult::Written;
}

bool OutputFolder::SaveManifest() {
  std::lock_guard<std::mutex> guard(Lock);
  std::string text;
  for (const auto& [key, hash] : Manifest) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    text += digits;
    text += ' ';
    text += key;
    text += '\n';
  }
  return WriteFile(Directory("") / ManifestName, text.data(), text.size());
}
