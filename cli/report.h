#pragma once
// The machine-readable report of a conversion (corvane-convert --report):
// what was read, in which units, how much of each, and every warning.
#include <string>
#include <vector>

#include "model/building.h"
#include "text/messages.h"

namespace corvane {

struct ConversionReport {
  std::string input, output;
  const Building* building = nullptr;  // none when the import failed
  std::vector<Warning> streamWarnings;
  std::string error;                   // the message of a failed conversion
  Language language = Language::kChinese;  // of the warnings' texts
};

// The report as JSON text (UTF-8; a byte of a name that is not UTF-8 is
// written as the character of that code in Latin-1). Each warning has its
// stable English "kind" and its "text", the sentence with the count in the
// report's language.
std::string ReportJson(const ConversionReport& report);

}  // namespace corvane
