#pragma once
// The export: the building in, the ANSYS command stream out.
#include <string>

#include "model/building.h"
#include "text/lines.h"
#include "text/log.h"

namespace corvane {

// The command stream of the building, appending one progress line per block
// to `log`. The building is only read.
Lines BuildStream(const Building& building, LogSink& log);

// Saves a stream to `path` (replacing a file there only once the new one is
// complete) and logs the two closing lines.
void SaveStream(const Lines& stream, const std::string& path, LogSink& log);

// BuildStream, then SaveStream.
void ExportAnsys(const Building& building, const std::string& path, LogSink& log);

}  // namespace corvane
