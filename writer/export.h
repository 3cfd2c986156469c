#pragma once
// The export: the building in, the ANSYS command stream out.
#include <cstdint>
#include <string>

#include "model/building.h"
#include "text/lines.h"
#include "text/log.h"

namespace corvane {

// The elements the stream is written for: the established stream of BEAM44
// and SHELL63 with real constants, or BEAM188 and SHELL181 with sections,
// which current ANSYS releases read.
enum class ElementSet { kLegacy, kCurrent };

struct StreamOptions {
  ElementSet elements = ElementSet::kLegacy;
  std::int32_t beamDivisions = 1;  // elements per member line (current stream)
  double shellSize = 5;            // element edge length in m (current stream)
  std::string title;               // the input file's name, for /TITLE (current stream)
};

// The command stream of the building, appending one progress line per block
// to `log`. The building is only read.
Lines BuildStream(const Building& building, LogSink& log);

// The stream of the chosen elements: with ElementSet::kLegacy exactly
// BuildStream(building, log), whatever the other options. The current
// stream takes beamDivisions from 1 and a finite shellSize above 0, and
// throws std::invalid_argument for other values; it logs a line beginning
// "警告: " for each kind of record it could not write.
Lines BuildStream(const Building& building, const StreamOptions& options, LogSink& log);

// Saves a stream to `path` (replacing a file there only once the new one is
// complete) and logs the two closing lines.
void SaveStream(const Lines& stream, const std::string& path, LogSink& log);

// BuildStream, then SaveStream.
void ExportAnsys(const Building& building, const std::string& path, LogSink& log);
void ExportAnsys(const Building& building, const std::string& path, const StreamOptions& options, LogSink& log);

}  // namespace corvane
