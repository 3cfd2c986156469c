#pragma once
// Helpers shared by the tests: an import from a string with its log in
// memory, the building it gives, and the stream that building exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/building.h"
#include "text/lines.h"
#include "text/log.h"
#include "writer/export.h"

namespace corvane::testing {

// The piece `times` times over.
std::string Repeated(std::string_view piece, int times);

// A model's current stream: its lines, the progress and warning lines it
// logged, the warnings its writer logged and those StreamWarnings gives.
struct CurrentWrite {
  Lines stream;
  MemoryLog log;
  std::vector<Warning> writerWarnings;
  std::vector<Warning> streamWarnings;
};

// Imports `e2k` (a failed import fails the test and writes nothing) and
// writes its current stream with `options`, whose elements it sets.
CurrentWrite WriteCurrent(std::string_view e2k, StreamOptions options);

struct Session {
  MemoryLog log;
  // The building of the last import; none before the first import and none
  // after one that stopped on an error.
  std::optional<Building> building;
  bool importFailed = false;

  // Empties the log, then imports the text as the lines of a file. Returns
  // the error's message, or "" when the import completed.
  std::string Import(std::string_view e2k);
  // Builds the stream of the building (of an empty one before any import),
  // appending the progress lines to the log; returns it joined with "\n" (no
  // line end after the last line). After a failed import it throws the
  // error the window shows: there is nothing to export.
  std::string Stream();
  // The building of the last import; throws when there is none, which fails
  // the test that asked.
  const Building& model() const;
};

// The export as the window's command runs it: stream, save to `path`,
// closing lines.
void ExportAnsysForTest(Session& session, const std::string& path);

// The number the stream gives the record at this index: from 1, 0 for
// kNone, as keypoints, sections and materials are numbered in the stream.
inline std::int32_t Numbered(std::int32_t index) { return index == kNone ? 0 : index + 1; }

// Whether a warning of this kind is among them.
inline bool HasWarning(const std::vector<Warning>& warnings, std::string_view kind) {
  for (const Warning& warning : warnings)
    if (warning.kind == kind) return true;
  return false;
}

// Lines joined with "\n", for readable comparisons.
std::string Joined(const Lines& lines);

// The e2k text of a small model: the story section with the given body
// lines (top story first, base line last), then the other sections as given.
std::string WithStories(std::string_view stories, std::string_view rest = "");

// The command-line tool run in the test's process: its exit status and what
// it printed.
struct CliRun {
  int status;
  std::string out, err;
  // The last log line printed, "" when none was.
  std::string LastLogLine() const;
};
CliRun RunCli(const std::vector<std::string>& args);

// A test with a folder of its own under the build folder, so that tests
// running side by side keep apart; it is removed after a test that passed
// and kept for a look after one that failed.
class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, std::string_view bytes) const;
  // The names in the folder, sorted; a leftover temporary file shows here.
  std::vector<std::string> Listing() const;
  std::filesystem::path dir_;
};

// Path of a file in the source tree.
std::string SourcePath(std::string_view relative);

// Text as Notepad saves it as "Unicode" (little-endian) or "Unicode big
// endian": UTF-16 with its byte-order mark unless `mark` is false. The
// bytes are read as UTF-8 where they are that, else as Latin-1.
std::string Utf16Of(std::string_view text, bool bigEndian, bool mark = true);

// The real e2k files kept beside the clone (../shared/real-e2k), in name
// order; none when the folder is not there, and the tests that need them
// skip.
// A real file beside the clone, by its name (it may not be there).
std::filesystem::path RealFile(std::string_view name);
std::vector<std::filesystem::path> RealFiles();

// Compares `actual` with the golden file byte for byte. On a mismatch writes
// the actual bytes under the build folder and fails with the diff command.
void ExpectGolden(std::string_view golden_relative_path, const std::string& actual);

}  // namespace corvane::testing
