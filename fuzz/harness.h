#pragma once
// One conversion in memory, as the fuzz target runs it and as the tests
// replay its findings: a previous model is imported, then the bytes under
// test are imported as the lines of an e2k file, then the command stream is
// built from whatever that import left, as the window's export would do
// after a completed or a stopped import.
//
// A corvane::Error is an expected outcome: the import refuses the bytes with
// a message, or the export refuses what a stopped import left. Anything else
// that escapes -- another exception, a crash, a sanitizer report -- is a
// fault, and so is an export that fails after a completed import.
#include <string>
#include <string_view>

#include "model/converter.h"
#include "reader/import.h"
#include "text/error.h"
#include "text/lines.h"
#include "writer/export.h"

namespace corvane::fuzzing {

// Imported before the bytes under test, so that they meet tables and counts
// left by an earlier import: a stopped import keeps the later sections of
// this model, and a smaller model replaces a larger one.
inline constexpr std::string_view kPreviousModel =
    "$ File: the model of the previous import\n"
    "$ STORIES - IN SEQUENCE FROM TOP\n"
    "  STORY \"S3\"  HEIGHT 3\n"
    "  STORY \"S2\"  HEIGHT 3\n"
    "  STORY \"S1\"  HEIGHT 4\n"
    "  STORY \"BASE\"  ELEV 0\n"
    "\n"
    "$ MATERIAL PROPERTIES\n"
    "  MATERIAL  \"STEEL\"  M 7.8  W 77  TYPE \"ISOTROPIC\"  E 2E+08  U 0.3  A 1E-05\n"
    "  MATERIAL  \"CONC\"  M 2.4  W 23.6  TYPE \"ISOTROPIC\"  E 3E+07  U 0.2  A 1E-05\n"
    "\n"
    "$ FRAME SECTIONS\n"
    "  FRAMESECTION  \"R1\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.6  B 0.3\n"
    "  FRAMESECTION  \"P1\"  MATERIAL \"STEEL\"  SHAPE \"Pipe\"  D 0.2  T 0.01\n"
    "  FRAMESECTION  \"I1\"  MATERIAL \"STEEL\"  SHAPE \"I/Wide Flange\"  D 0.4  B 0.2  TF 0.02  TW 0.01\n"
    "\n"
    "$ POINT COORDINATES\n"
    "  POINT \"1\"  0 0\n"
    "  POINT \"2\"  6 0\n"
    "  POINT \"3\"  6 5\n"
    "  POINT \"4\"  0 5\n"
    "\n"
    "$ POINT ASSIGNS\n"
    "  POINTASSIGN  \"1\"  \"BASE\"  RESTRAINT \"UX UY UZ RX RY RZ\"\n"
    "  POINTASSIGN  \"2\"  \"BASE\"  RESTRAINT \"UX UY UZ\"\n"
    "  POINTASSIGN  \"3\"  \"BASE\"  RESTRAINT \"UX UY UZ\"\n"
    "\n"
    "$ LINE CONNECTIVITIES\n"
    "  LINE  \"C1\"  COLUMN  \"1\"  \"1\"  1\n"
    "  LINE  \"C2\"  COLUMN  \"2\"  \"2\"  1\n"
    "  LINE  \"B1\"  BEAM  \"1\"  \"2\"  0\n"
    "  LINE  \"D1\"  BRACE  \"2\"  \"3\"  0\n"
    "\n"
    "$ AREA CONNECTIVITIES\n"
    "  AREA \"F1\"  FLOOR  4  \"1\"  \"2\"  \"3\"  \"4\"  1  1  1  1\n"
    "  AREA \"W1\"  PANEL  4  \"1\"  \"2\"  \"2\"  \"1\"  1  1  0  0\n"
    "  AREA \"F2\"  FLOOR  3  \"1\"  \"2\"  \"3\"  1  1  1\n"
    "\n"
    "$ WALL/SLAB/DECK PROPERTIES\n"
    "  SHELLPROP  \"SLAB\"  MATERIAL \"CONC\"  PROPTYPE \"SLAB\"  TM 0.2  TB 0.2\n"
    "  SHELLPROP  \"WALL\"  MATERIAL \"CONC\"  PROPTYPE \"WALL\"  TM 0.3  TB 0.3\n"
    "\n"
    "$ LINE ASSIGNS\n"
    "  LINEASSIGN  \"C1\"  \"S1\"  SECTION \"R1\"  ANG  0\n"
    "  LINEASSIGN  \"C2\"  \"S1\"  SECTION \"R1\"  ANG  90\n"
    "  LINEASSIGN  \"C1\"  \"S2\"  SECTION \"I1\"\n"
    "  LINEASSIGN  \"C2\"  \"S2\"  SECTION \"I1\"\n"
    "  LINEASSIGN  \"B1\"  \"S1\"  SECTION \"R1\"  ANG  0  RELEASE \"M2I M3I M2J M3J\"\n"
    "  LINEASSIGN  \"B1\"  \"S2\"  SECTION \"I1\"  ANG  0\n"
    "  LINEASSIGN  \"B1\"  \"S3\"  SECTION \"I1\"  ANG  0\n"
    "  LINEASSIGN  \"D1\"  \"S3\"  SECTION \"P1\"  ANG  0\n"
    "\n"
    "$ LINE OBJECT LOADS\n"
    "  LINELOAD  \"B1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"DEAD\"  FVAL 12.5\n"
    "\n"
    "$ AREA ASSIGNS\n"
    "  AREAASSIGN  \"F1\"  \"S1\"  SECTION \"SLAB\"\n"
    "  AREAASSIGN  \"F1\"  \"S2\"  SECTION \"SLAB\"\n"
    "  AREAASSIGN  \"F2\"  \"S3\"  SECTION \"SLAB\"\n"
    "  AREAASSIGN  \"W1\"  \"S1\"  SECTION \"WALL\"\n"
    "\n"
    "$ AREA OBJECT LOADS\n"
    "  AREALOAD  \"F1\"  \"S1\"  TYPE \"UNIFF\"  DIR \"GRAV\"  LC \"LIVE\"  FVAL 2.5\n"
    "\n";

struct Outcome {
  std::string import_error;  // the import's message, "" when it completed
  std::string export_error;  // the export's message, "" when it completed
  Lines stream;              // what the export built
};

inline Outcome ConvertInMemory(std::string_view bytes) {
  MemoryLog log;
  Converter converter(log);
  converter.InList = SplitIntoLines(kPreviousModel);
  ImportE2k(converter);
  Outcome outcome;
  converter.InList = SplitIntoLines(bytes);
  try {
    ImportE2k(converter);
  } catch (const Error& error) {
    outcome.import_error = error.what();
  }
  try {
    BuildStream(converter);
  } catch (const Error& error) {
    outcome.export_error = error.what();
  }
  outcome.stream = std::move(converter.OutList);
  return outcome;
}

}  // namespace corvane::fuzzing
