#pragma once
// The model tables: plain records in growable arrays, each with its count.
// Records are used from index 1; index 0 is allocated but unused, except in
// StoryTab, where it is the base level. Every import sizes each table afresh.
#include <cstdint>
#include <string>
#include <vector>

#include "text/error.h"

namespace corvane {

struct tstory {
  std::string name;  // "BASE" for the base level
  double height = 0;
  double elev = 0;
};

struct TMAT {
  std::string name;
  double ex = 0;
  double nuxy = 0;
  double dens = 0;
};

// Shape codes of a frame section.
enum FrameShape : std::int32_t {
  kShapeOther = 0,
  kShapeRectangular = 1,
  kShapePipe = 2,
  kShapeCircle = 3,
  kShapeIWide = 4,
  kShapeBoxTube = 5,
  kShapeChannel = 6,
};

struct tframesec {
  std::string name;
  double b = 0;
  double d = 0;   // outer diameter for a pipe or a circle
  double tw = 0;
  double tf = 0;  // wall thickness for a pipe
  std::int32_t shape = kShapeOther;
  std::string matName;
};

struct tnode {
  std::string name;
  double x = 0;  // rounded to hundredths
  double y = 0;
};

struct tjoint {
  double x = 0;
  double y = 0;
  double z = 0;
  std::int32_t used = 0;  // 1 when the joint gets a keypoint
};

struct TFIX {
  std::int32_t ux = 0, uy = 0, uz = 0, rx = 0, ry = 0, rz = 0;
  std::string name;
  std::int32_t joint = 0;
  double x = 0, y = 0, z = 0;
};

// Line kinds.
enum LineKind : std::int32_t { kLineOther = 0, kColumn = 1, kBeam = 2, kBrace = 3, kLine = 4 };

struct tline {
  std::string name;
  std::int32_t lineKind = kLineOther;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  std::string point1, point2;
};

struct tcorner {
  double x = 0, y = 0, z = 0;
};

struct tarea {
  std::string name;
  std::string kind;  // FLOOR, RAMP, PANEL, WALL or anything else
  std::int32_t pointCount = 0;
  tcorner corner[5];  // corners 1 to 4; index 0 unused
};

struct twallsec {
  std::string name;
  double thickness = 0;
  std::string matName;
};

struct tframe {
  std::string name;
  std::string secName;
  std::int32_t section = 0;
  std::int32_t mat = 0;
  std::string matName;
  std::int32_t shape = 0;
  std::int32_t lineKind = 0;
  double b = 0, d = 0, tw = 0, tf = 0;
  std::int32_t story = 0;
  double xI = 0, yI = 0, xJ = 0, yJ = 0, zI = 0, zJ = 0;
  double orientX = 0, orientY = 0, orientZ = 0;
  std::int32_t releaseI = 0, releaseJ = 0;
  double dead = 0, live = 0;
  double ang = 0;
  std::int32_t jointI = 0, jointJ = 0;
};

// Shell kinds.
enum ShellKind : std::int32_t { kShellOther = 0, kWall = 1, kFloor = 2 };

struct twall {
  std::string name;
  std::int32_t shellKind = kShellOther;
  std::string matName;
  std::int32_t mat = 0;
  std::int32_t section = 0;
  double thickness = 0;
  std::int32_t story = 0;
  std::int32_t pointCount = 0;
  tcorner corner[5];      // corners 1 to 4
  std::int32_t joint[5]{};  // joints at corners 1 to 4
  double dead = 0, live = 0;
};

// A growable array of records. SetLength starts the table afresh: every
// record begins with all numbers 0, all texts empty.
template <class Record>
class Table {
 public:
  // Throws "Range check error" for a negative length or one beyond 32 bits,
  // "Out of memory" for a table that would not fit.
  void SetLength(long long length);

  Record& operator[](std::int32_t index) { return records_[static_cast<size_t>(index)]; }
  const Record& operator[](std::int32_t index) const { return records_[static_cast<size_t>(index)]; }
  std::int32_t Length() const { return static_cast<std::int32_t>(records_.size()); }

 private:
  std::vector<Record> records_;
};

// Refuses a table of `length` records of `record_size` bytes before any
// allocation: the same errors as Table::SetLength.
void CheckTableLength(long long length, size_t record_size);

template <class Record>
void Table<Record>::SetLength(long long length) {
  CheckTableLength(length, sizeof(Record));
  records_.clear();
  records_.shrink_to_fit();
  try {
    records_.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    throw errors::OutOfMemory();
  }
}

struct Model {
  Table<tstory> StoryTab;
  std::int32_t NSTORY = 0;
  double BaseElev = 0;
  Table<TMAT> MatTab;
  std::int32_t NMAT = 0;
  Table<tframesec> FrameSecTab;
  std::int32_t NFrameSec = 0;
  Table<tnode> NodeTab;
  std::int32_t NNode = 0;
  Table<tjoint> JointTab;
  std::int32_t NJoint = 0;
  Table<TFIX> FixTab;
  std::int32_t NFix = 0;
  Table<tline> LineTab;
  std::int32_t Nline = 0;
  Table<tarea> AreaTab;
  std::int32_t NArea = 0;
  Table<twallsec> WallSecTab;
  std::int32_t NWsec = 0;
  Table<tframe> FrameTab;
  std::int32_t NFrame = 0;
  Table<twall> ShellTab;
  std::int32_t NShell = 0;
};

}  // namespace corvane
