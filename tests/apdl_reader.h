#pragma once
// A small reader of the APDL commands the current-element stream uses, for
// the tests: it runs the stream's solid-model commands into a table of what
// ANSYS would hold, and lists whatever it could not take. It knows only the
// commands below, with the fields the stream writes:
//   ET, KEYOPT, MP, R, SECTYPE, SECDATA, K, L, LSEL, LATT, A, ASEL, AATT, DK,
//   LESIZE, ESIZE, LMESH, AMESH, MSHAPE, MSHKEY, ALLSEL and the session
//   commands (/TITLE, /PREP7, ...); and, for the released ends, a node made
//   by N beside the line and keypoint last selected (LSEL, ESLL, KSEL, NSLK,
//   ESLN, *GET, parameters, *IF, EMODIF) with the CP and CE after it; for
//   the rigid diaphragms, a keypoint meshed by KATT and KMESH into a point
//   element, and the CERIG to the node of that keypoint (KSEL S or A of
//   keypoints, NSLK, *GET of the node, D on it) over the nodes of the
//   keypoints selected; the loads (ACEL, SFBEAM on the elements of the one
//   line selected, SFA, FK and their deletion) as the load steps LSWRITE
//   writes them; point masses (KSEL, KATT, KMESH); and the commands of the
//   solve block, kept as text, between *IF,CVSOLVE and *ENDIF.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "text/lines.h"

namespace corvane::testing {

struct ApdlSection {
  std::string type, subtype, name;
  std::vector<double> data;  // SECDATA
  std::string comment;       // after the '!' of the SECTYPE line
};

struct ApdlLine {
  long long from = 0, to = 0;  // keypoints
  int material = 0, type = 0, section = 0;
  long long real = 0;
  long long orientation = 0;   // KB
  bool attributed = false;
  int divisions = 0;           // LESIZE of this line alone, 0 when none
  bool meshed = false;         // LMESH of this line alone
  std::string comment;
};

struct ApdlArea {
  std::vector<long long> corners;
  int material = 0, type = 0, section = 0;
  bool attributed = false;
  std::string comment;
};

// A released end: the new node at a keypoint for the element of a line,
// and how it is coupled to the keypoint's node.
struct ApdlRelease {
  long long line = 0, keypoint = 0;
  std::array<double, 3> position{};
  bool moved = false;  // an EMODIF puts it in the element
  std::vector<std::string> coupled;  // CP labels
  // CE terms: (node parameter, label, coefficient), the first one removed.
  std::vector<std::vector<std::tuple<std::string, std::string, double>>> equations;
  std::string comment;  // of the comment line before it
};

// The loads a load step holds when LSWRITE writes it.
struct ApdlLoadStep {
  long long number = 0;                   // LSWRITE
  std::array<double, 3> acceleration{};   // ACEL
  std::map<long long, std::array<double, 3>> beamPressures;  // line -> LKEY 1, 2, 3
  std::map<std::pair<long long, int>, double> areaPressures;  // (area, face) -> pressure
  std::map<std::pair<long long, std::string>, double> keypointForces;  // (keypoint, FX..MZ)
};

// A point element made by KMESH at a keypoint with the attributes KATT gave.
struct ApdlPointElement {
  long long keypoint = 0, real = 0;
  int type = 0;
};

// A CERIG: the nodes of the keypoints `tied` tied to the node of keypoint
// `master`, which the D lines before it fixed in `masterFixed`.
struct ApdlRigidTie {
  long long master = 0;
  std::vector<std::string> masterFixed;
  std::set<long long> tied;
  std::vector<std::string> freedoms;  // CERIG's labels
  std::string comment;  // of the comment line before its master
};

struct ApdlModel {
  std::string title;
  std::map<int, std::string> elementTypes;
  std::map<std::pair<int, int>, int> keyoptions;       // (type, KEYOPT number) -> value
  std::map<int, std::map<std::string, double>> materials;  // material -> label -> value
  std::map<int, ApdlSection> sections;
  std::map<long long, std::vector<double>> reals;  // R: set -> constants
  std::map<long long, std::array<double, 3>> keypoints;
  std::vector<ApdlLine> lines;  // line n is lines[n - 1]
  std::vector<ApdlArea> areas;
  std::vector<std::pair<long long, std::string>> constraints;  // DK keypoint, label
  int lineDivisions = 0;   // LESIZE,ALL,,,n
  double elementSize = 0;  // ESIZE
  bool linesMeshed = false, areasMeshed = false;
  std::vector<ApdlRelease> releases;
  std::vector<ApdlPointElement> pointElements;
  std::vector<ApdlRigidTie> rigidTies;
  std::vector<ApdlLoadStep> loadSteps;
  // The loads still in the database after the last command: those that a
  // solution would add to every load step.
  ApdlLoadStep loadsLeft;
  std::map<std::string, std::string> parameters;  // NAME=value, as written
  // The commands between *IF,CVSOLVE,... and its *ENDIF, in capitals; the
  // *IF line itself first.
  std::vector<std::string> solveBlock;
  // Each line the reader could not take, or that breaks a rule every line
  // must keep (ASCII, at most 640 characters, one command), with its number.
  std::vector<std::string> problems;
};

ApdlModel ReadApdl(const Lines& stream);

// The rules every attribute keeps: each LATT and AATT names a defined
// material (with EX, PRXY and DENS), an element type of the right name, a
// section of the right type, and (LATT) a defined orientation keypoint --
// but a spring's line (COMBIN14) names a defined real set and no material,
// section or orientation, and is meshed by itself into one element; every
// line and area has its attributes and its keypoints; every DK label is one
// of APDL's and its keypoint exists; every point element is a MASS21 of a
// defined real set; every rigid tie's master is a point element's keypoint
// fixed in UZ, ROTX and ROTY, and it ties in UX, UY and ROTZ two or more
// keypoints where lines end or areas have corners, other than the master,
// none fixed by a DK in those freedoms, none at a released end, none in
// another tie. The broken ones, described.
std::vector<std::string> CheckReferences(const ApdlModel& model);

// The resultant (kN, along global X, Y, Z) of a load step: `loads` of its
// SFBEAM (per length over each line, along the element axes its keypoints
// and orientation keypoint give: LKEY 1 along -z, 2 along -y, 3 along +x),
// SFA (over each area's polygon: face 1 along the normal its corners give
// by the right hand, face 2 against it) and FK; `selfWeight` of its ACEL on
// the mass of every beam line (length x section area from SECDATA x
// density) and area (area x thickness x density). A section whose area the
// reader does not know makes it NaN.
struct ApdlResultant {
  std::array<double, 3> loads{}, selfWeight{};
};
ApdlResultant Resultant(const ApdlModel& model, const ApdlLoadStep& step);

}  // namespace corvane::testing
