#include "text/lines.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text/error.h"

namespace corvane {
namespace fs = std::filesystem;

// A file of very short lines costs far more as a list than as bytes (a
// text object per line): a list beyond this is refused before it is made,
// like a model table that would not fit.
constexpr size_t kMaxListBytes = size_t{1} << 30;

Lines SplitIntoLines(std::string_view bytes) {
  if (auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  const size_t n = bytes.size();
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == n || bytes[i + 1] != '\n'))) ++count;
  }
  if (count >= kMaxListBytes / sizeof(std::string)) throw errors::OutOfMemory();
  Lines lines;
  lines.reserve(count + 1);
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string JoinLines(const Lines& lines) {
  size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  std::string text;
  text.reserve(total);
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// File names are UTF-8 text; the system's own form of a name is made here.
static fs::path PathOf(const std::string& name) {
#ifdef _WIN32
  return fs::path(std::u8string(name.begin(), name.end()));
#else
  return fs::path(name);
#endif
}

static std::FILE* OpenFile(const std::string& name, const char* mode) {
#ifdef _WIN32
  std::wstring wide_mode(mode, mode + std::strlen(mode));
  return _wfopen(PathOf(name).c_str(), wide_mode.c_str());
#else
  return std::fopen(name.c_str(), mode);
#endif
}

static std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string ReadFileBytes(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(PathOf(path), ec)) throw errors::CannotOpen(path, SystemReason(EISDIR));
  std::FILE* file = OpenFile(path, "rb");
  if (!file) throw errors::CannotOpen(path, SystemReason(errno));
  std::string bytes;
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) throw errors::CannotOpen(path, SystemReason(error));
  return bytes;
}

Lines LoadLines(const std::string& path) { return SplitIntoLines(ReadFileBytes(path)); }

static std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const auto tick = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  return path + ".part-" + std::to_string(tick % 1000000007ULL) + "-" +
         std::to_string(counter++);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  if (fs::is_directory(PathOf(path), ec)) throw errors::CannotCreate(path, SystemReason(EISDIR));
  std::string temporary;
  std::FILE* file = nullptr;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    temporary = TemporaryNameBeside(path);
#ifdef _WIN32
    if (fs::exists(PathOf(temporary), ec)) continue;
    file = OpenFile(temporary, "wb");
#else
    file = OpenFile(temporary, "wbx");
    if (!file && errno == EEXIST) continue;
#endif
    if (!file) break;
  }
  if (!file) throw errors::CannotCreate(path, SystemReason(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  int error = errno;
  ok = std::fclose(file) == 0 && ok;
  if (ok) {
    fs::rename(PathOf(temporary), PathOf(path), ec);
    if (!ec) return;
    error = ec.value();
  } else if (error == 0) {
    error = EIO;
  }
  fs::remove(PathOf(temporary), ec);
  throw errors::CannotCreate(path, SystemReason(error));
}

void SaveLines(const std::string& path, const Lines& lines) {
  WriteFileAtomically(path, JoinLines(lines));
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(PathOf(a), PathOf(b), ec);
  return !ec && same;
}

}  // namespace corvane
