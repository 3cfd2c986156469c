#pragma once
// The import: the lines of an e2k file in, the building out.
#include "model/building.h"
#include "text/lines.h"
#include "text/log.h"

namespace corvane {

// Reads the building from the lines of an e2k file of either layout (program
// version 9, or 2013 and later), appending one progress line per section to
// `log`, and converts it into kN and m. Throws Error at the first fault in
// the file; the log then holds the lines of the sections read before it.
// `threads`: 1 reads on this thread alone, more lets a second thread split
// the long tables' lines ahead, 0 chooses by the machine and the file's
// size. The building is the same whichever.
Building ImportModel(const Lines& lines, LogSink& log, int threads = 0);

}  // namespace corvane
