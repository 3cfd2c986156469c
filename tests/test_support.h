#pragma once
// Helpers shared by the tests: a converter with its log in memory, an e2k
// text imported from a string, and the stream it exports.
#include <string>
#include <string_view>

#include "model/converter.h"
#include "text/lines.h"

namespace corvane::testing {

struct Session {
  MemoryLog log;
  Converter cv{log};

  // Loads the text as the lines of a file and imports it. Returns the
  // error's message, or "" when the import completed.
  std::string Import(std::string_view e2k);
  // Builds the stream from the tables as they stand; returns it joined
  // with "\n" (no line end after the last line).
  std::string Stream();
  const Model& model() const { return cv.model; }
};

// The export as the window's command runs it: stream, save, closing lines.
void ExportAnsysForTest(Session& session);

// Lines joined with "\n", for readable comparisons.
std::string Joined(const Lines& lines);

// The e2k text of a small model: the story section with the given body
// lines (top story first, base line last), then the other sections as given.
std::string WithStories(std::string_view stories, std::string_view rest = "");

// Path of a file in the source tree.
std::string SourcePath(std::string_view relative);

// Compares `actual` with the golden file byte for byte. On a mismatch writes
// the actual bytes under the build folder and fails with the diff command.
void ExpectGolden(std::string_view golden_relative_path, const std::string& actual);

}  // namespace corvane::testing
