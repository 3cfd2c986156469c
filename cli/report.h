#pragma once
// The machine-readable report of a conversion (corvane-convert --report):
// what was read, in which units, how much of each, and every warning.
#include <string>
#include <vector>

#include "model/building.h"

namespace corvane {

struct ConversionReport {
  std::string input, output;
  const Building* building = nullptr;  // none when the import failed
  std::vector<Warning> streamWarnings;
  std::string error;                   // the message of a failed conversion
};

// The report as JSON text (UTF-8; a byte of a name that is not UTF-8 is
// written as the character of that code in Latin-1).
std::string ReportJson(const ConversionReport& report);

}  // namespace corvane
