#pragma once
// Steel sections by name: the dimensions of a shape that an e2k file names
// only by its designation (SHAPE "W14X99"), in SI units. Standard library
// only; knows nothing of the model, the reader or the writer.
#include <optional>
#include <string_view>

namespace corvane::catalogue {

enum class Profile {
  I,            // W, M, S, HP, IPE, HE, IPN, UB, UC, and H... named by their dimensions
  Channel,      // C, MC, UPE
  Tee,          // WT, MT, ST: the flange at the top
  Angle,        // L
  DoubleAngle,  // 2L: a pair of angles, given by its properties
  Box,          // rectangular and square HSS, RHS, B...
  Pipe,         // round HSS, Pipe, CHS, P... and D...
};

// The published properties, in m2 and m4. Local axis 2 runs along the depth,
// so I33 is the moment about the strong axis (the table's Ix) for every
// profile but the pairs of angles, whose I33 belongs to the upright legs.
struct Properties {
  double area = 0;
  double i33 = 0;
  double i22 = 0;
  double torsion = 0;  // St Venant constant J
};

// Dimensions in metres. Each profile reads the four figures as follows; the
// BEAM188 subtype that takes them is named on the right.
//
//   profile      depth           width            web             flange
//   I, Channel   overall depth   flange width     web             flange     I, CHAN: W1 = W2 = width, W3 = depth,
//                                                                            t1 = t2 = flange, t3 = web
//   Tee          overall depth   flange width     stem            flange     T: W1 = width, W2 = depth,
//                                                                            t1 = flange, t2 = web
//   Angle        upright leg     other leg        thickness       thickness  L: W1 = width, W2 = depth,
//                (the longer)                                                t1 = t2 = web
//   DoubleAngle  upright leg     other leg        thickness       thickness  ASEC from properties
//                (of one angle)  (of one angle)
//   Box          outer height    outer width      side walls      top and    HREC: W1 = width, W2 = depth,
//                                                                 bottom     t1 = t2 = web, t3 = t4 = flange
//   Pipe         outer diameter  outer diameter   wall            wall       CTUBE: Ro = depth / 2,
//                                                                            Ri = Ro - web
//
// Every figure is positive, and the plates fit inside the outline: twice the
// flange is less than the depth, the web less than the width (twice the wall
// for Box and Pipe).
struct Shape {
  Profile profile = Profile::I;
  double depth = 0;
  double width = 0;
  double web = 0;
  double flange = 0;
  // The AISC shapes have them; European shapes and shapes named by their
  // dimensions do not.
  std::optional<Properties> properties;
};

// Finds a shape by its designation as e2k files write it. Case and blanks do
// not matter, "*" and "×" (UTF-8 or Latin-1) stand for "X", and decimals are
// compared as numbers ("HSS7.000X0.500" is "HSS7X.5").
//
//  - AISC v16 designations, inch or metric: W14X99, W360X147, HSS8X8X1/2,
//    HSS6.625X0.250, Pipe6STD, L4X4X1/2, 2L4X4X1/2X3/8, WT7X45. Pipe20STD and
//    Pipe20XS are the 20-inch pipes, not the metric names of the 3/4-inch ones.
//    The schedule names of older tables: Pipe8SCH40 is Pipe8STD (up to 10 in),
//    Pipe8SCH80 is Pipe8XS (up to 8 in).
//  - European and British: IPE300, HEA200 or HE200A (HEAA: HE200AA), HEB,
//    HEM, INP200 or IPN200, UPE200, UB457x191x67, UC, CHS219.1x8,
//    RHS200x100x8.
//  - Names that state their dimensions in millimetres: H400X200X8X13 (also
//    HN, HW, HM: depth, width, web, flange), B300X200X10 (box: height, width,
//    wall), P219X8 and D219X8 (pipe: outer diameter, wall). Each figure is
//    digits with at most one decimal point, between 0.1 mm and 10 m, and the
//    plates must fit as above.
//
// Anything else is not found: other names ("General", "BRB-12"), a series
// name without its dimensions (HN400X200), a malformed or impossible
// self-describing name (H400X, H0X0X0X0, H1e999X...).
std::optional<Shape> FindShape(std::string_view designation);

}  // namespace corvane::catalogue
