#pragma once
// The export: the building in, the ANSYS command stream out.
#include <cstdint>
#include <string>
#include <vector>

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

// BuildStream, SaveStream, then LogStreamWarnings.
void ExportAnsys(const Building& building, const std::string& path, LogSink& log);

// What the stream leaves out of the building or writes otherwise than the
// file has it, one warning per kind: sections without dimensions, springs,
// releases, offsets, modifiers, diaphragms, loads, and orientation keypoints
// numbered above the joints of a model of 300,000 joints or more.
std::vector<Warning> StreamWarnings(const Building& building);
// One log line per warning of the stream.
void LogStreamWarnings(const Building& building, LogSink& log);

// Orientation keypoint of member k (from 1) is this base + k: 300000, or for
// a model of 300,000 joints or more the joint count rounded up to a multiple
// of 100000, so that no keypoint number is given twice.
std::int32_t OrientationKeypointBase(const Building& building);

}  // namespace corvane
