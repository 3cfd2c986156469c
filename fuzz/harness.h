#pragma once
// One conversion in memory, as the fuzz target runs it and as the tests
// replay its findings: the bytes under test are imported as the lines of an
// e2k file, and when the import completes, the command stream is built from
// its building, as the window's export would do.
//
// A corvane::Error from the import is an expected outcome: the import
// refuses the bytes with a message, and then there is no building to
// export. Anything else that escapes -- another exception, a crash, a
// sanitizer report -- is a fault, and so is an export that fails after a
// completed import.
#include <string>
#include <string_view>

#include "model/building.h"
#include "reader/import.h"
#include "text/error.h"
#include "text/lines.h"
#include "text/log.h"
#include "writer/export.h"

namespace corvane::fuzzing {

struct Outcome {
  std::string import_error;  // the import's message, "" when it completed
  std::string export_error;  // the export's message, "" when it completed or
                             // was not attempted
  Lines stream;              // what the export built
  Building building;         // what the import built, when it completed
};

inline Outcome ConvertInMemory(std::string_view bytes) {
  MemoryLog log;
  Outcome outcome;
  Building building;
  try {
    building = ImportModel(SplitIntoLines(bytes), log);
  } catch (const Error& error) {
    outcome.import_error = error.what();
    return outcome;
  }
  outcome.building = building;
  try {
    outcome.stream = BuildStream(building, log);
  } catch (const Error& error) {
    outcome.export_error = error.what();
  }
  return outcome;
}

}  // namespace corvane::fuzzing
