#pragma once
#include "model/converter.h"

namespace corvane {

// Writes the model tables as an ANSYS command stream into OutList, appending
// the progress lines to the log, saves it to FileName and logs the two
// closing lines. The tables are only read.
void ExportAnsys(Converter& converter);

// The stream alone: OutList filled and the progress lines logged, nothing
// saved.
void BuildStream(Converter& converter);

}  // namespace corvane
