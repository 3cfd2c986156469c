#pragma once
// The stream for current ANSYS elements: BEAM188 lines with beam sections,
// SHELL181 areas with shell sections, supports on keypoints.
#include "model/building.h"
#include "text/lines.h"
#include "text/log.h"
#include "writer/export.h"

namespace corvane::current {

// As BuildStream with ElementSet::kCurrent (see writer/export.h).
Lines BuildCurrentStream(const Building& building, const StreamOptions& options, LogSink& log);

}  // namespace corvane::current
