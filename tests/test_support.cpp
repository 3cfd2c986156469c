/*
 * Feeds e2k text through the import and the stream writer, runs the command-line tool in the
 * test's process, and supplies test files and golden comparisons. A Session carries its building,
 * log and importFailed from Import to Stream, model and ExportAnsysForTest, so the import comes
 * first wherever a real building is wanted. WriteCurrent does both steps on a Session of its own.
 * Paths start from CORVANE_SOURCE_DIR and CORVANE_BINARY_DIR, which the build must define.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/convert_main.h"
#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace corvane::testing {

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

CurrentWrite WriteCurrent(std::string_view e2k, StreamOptions options) {
  Session s;
  EXPECT_EQ(s.Import(e2k), "");
  CurrentWrite w;
  // EXPECT_EQ does not stop the function, so a failed import must leave here before the optional
  // is dereferenced.
  if (!s.building) return w;
  options.elements = ElementSet::kCurrent;
  w.stream = BuildStream(*s.building, options, w.log, &w.writerWarnings);
  w.streamWarnings = StreamWarnings(*s.building, options);
  return w;
}

std::string Session::Import(std::string_view e2k) {
  log.lines.clear();
  building.reset();
  // Set before the import, so an exception that is not an Error, which passes the catch, still
  // leaves the session marked as failed.
  importFailed = true;
  try {
    building = ImportModel(SplitIntoLines(e2k), log);
  } catch (const Error& error) {
    return error.what();
  }
  importFailed = false;
  return "";
}

std::string Session::Stream() {
  // The flag tells apart two cases with no building: before a first import an empty Building is
  // streamed, after a failed one this throws.
  if (importFailed) throw errors::NothingToExport();
  return Joined(BuildStream(building ? *building : Building{}, log));
}

// The reference points into the session, so the next Import, which resets building, makes it
// invalid.
const Building& Session::model() const {
  if (!building) throw std::logic_error("no building: the last import stopped on an error");
  return *building;
}

void ExportAnsysForTest(Session& session, const std::string& path) {
  if (session.importFailed) throw errors::NothingToExport();
  ExportAnsys(session.building ? *session.building : Building{}, path, session.log);
}

std::string Joined(const Lines& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

std::string WithStories(std::string_view stories, std::string_view rest) {
  // The first line keeps the story header off line one, where FindSection counts a header as
  // absent.
  std::string text = "$ File\n\n$ STORIES - IN SEQUENCE FROM TOP\n";
  text += stories;
  text += "\n";
  text += rest;
  return text;
}

std::string Utf16Of(std::string_view text, bool bigEndian, bool mark) {
  std::string out;
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  if (mark) unit(0xFEFF);
  for (size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one.
    // The loop below also sets 0 when a continuation byte is missing or wrong, and then just the
    // lead is written as Latin-1 and reading goes on at the next byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    for (size_t i = 1; i < length; ++i)
      if (k + i >= text.size() || (static_cast<unsigned char>(text[k + i]) & 0xC0) != 0x80) length = 0;
    if (length == 0) {  // not UTF-8: a Latin-1 byte
      unit(lead);
      ++k;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4. E2 82 AC
    // starts as 0x2, grows to 0x82 and ends as 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[k + i]) & 0x3F);
    k += length;
    if (c >= 0x10000) {
      // A surrogate pair carries 10 bits in each half: U+1F600 less 0x10000 is 0xF600, giving
      // 0xD83D and 0xDE00.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return out;
}

std::filesystem::path RealFile(std::string_view name) {
  return std::filesystem::path(CORVANE_SOURCE_DIR) / ".." / "shared" / "real-e2k" / name;
}

std::vector<std::filesystem::path> RealFiles() {
  namespace fs = std::filesystem;
  const fs::path folder = RealFile("");
  std::vector<fs::path> files;
  // directory_iterator would throw on a missing folder.
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".e2k") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string SourcePath(std::string_view relative) {
  return std::string(CORVANE_SOURCE_DIR) + "/" + std::string(relative);
}

void ExpectGolden(std::string_view golden_relative_path, const std::string& actual) {
  const std::string golden_path = SourcePath(golden_relative_path);
  std::string expected;
  try {
    expected = ReadFileBytes(golden_path);
  } catch (const Error& error) {
    // A failed read leaves expected empty, so a non-empty actual is still written out below.
    ADD_FAILURE() << error.what();
  }
  if (expected == actual) return;
  const auto actual_path = std::filesystem::path(CORVANE_BINARY_DIR) / "golden-actual" /
                           std::filesystem::path(golden_relative_path).filename();
  std::filesystem::create_directories(actual_path.parent_path());
  std::ofstream(actual_path, std::ios::binary) << actual;
  ADD_FAILURE() << "output differs from " << golden_relative_path << "\n  diff " << golden_path
                << " " << actual_path.string()
                << "\n  regenerate on purpose with: cmake --build build --target regenerate-golden";
}

std::string CliRun::LastLogLine() const {
  if (out.empty()) return "";
  const size_t end = out.size() - 1;  // every log line ends with '\n'
  // Starting at end - 1 skips the closing line end. With lines a and b, end is 3, the search finds
  // 1, and the result is the one character at 2.
  const size_t start = out.rfind('\n', end - 1);
  const size_t first = start == std::string::npos ? 0 : start + 1;
  return out.substr(first, end - first);
}

CliRun RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunConvert(args, out, err);
  return {status, out.str(), err.str()};
}

void TestFolder::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = std::filesystem::path(CORVANE_BINARY_DIR) / "test-folders" / info->test_suite_name() / info->name();
  // A failed earlier run leaves its folder behind, so it is cleared before the test starts.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void TestFolder::TearDown() {
  if (!HasFailure()) std::filesystem::remove_all(dir_);
}

void TestFolder::Write(const std::string& name, std::string_view bytes) const {
  WriteFileAtomically(Path(name), bytes);
}

std::vector<std::string> TestFolder::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace corvane::testing
