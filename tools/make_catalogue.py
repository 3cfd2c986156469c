#!/usr/bin/env python3
"""Writes catalogue/shapes_data.inc, the steel-section table of corvane_catalogue.

Usage: python3 tools/make_catalogue.py SECTIONS_DIR catalogue/shapes_data.inc

SECTIONS_DIR holds aisc-shapes-v16.csv (AISC Shapes Database v16.0, inches)
and european-profiles.csv (European and British profiles, millimetres). The
build never runs this script: its output is committed. Run it again only when
those tables change, and check the diff.

Every figure is converted to SI as an exact decimal product (1 in = 0.0254 m
exactly, 1 mm = 0.001 m) and printed in full, so the compiler's rounding of
the literal is the only rounding: each stored double is the double nearest to
the published figure in SI units.

Before writing anything the script checks the figures against each other
(area and second moment against the plate dimensions) and stops with a
message on the first row that does not fit, leaving the output as it was.
"""
import csv
import io
import math
import pathlib
import re
import sys
from decimal import Decimal

INCH = Decimal("0.0254")
MM = Decimal("0.001")

AISC_PROFILES = {
    "W": "I", "M": "I", "S": "I", "HP": "I",
    "C": "Channel", "MC": "Channel",
    "WT": "Tee", "MT": "Tee", "ST": "Tee",
    "L": "Angle", "2L": "DoubleAngle",
    "PIPE": "Pipe",
}
EUROPEAN_PROFILES = {"I": "I", "C": "Channel", "box": "Box", "pipe": "Pipe"}

# The other names under which European designations are written:
# HEA200 is also HE200A (HEAA200: HE200AA), INP200 is also IPN200.
EUROPEAN_ALIASES = {"HEAA": ("HE", "AA"), "HEA": ("HE", "A"), "HEB": ("HE", "B"),
                    "HEM": ("HE", "M"), "INP": ("IPN", "")}


def fail(message):
    sys.exit("make_catalogue: " + message)


def normalise(name):
    """The lookup key of a designation, as catalogue.cpp NormaliseDesignation makes it."""
    text = name.replace("\u00d7", "X").replace("*", "X").replace(" ", "").replace("\t", "")
    text = "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)
    return re.sub(r"[0-9.]+", lambda m: plain_number(m.group()), text)


def plain_number(number):
    """A number with one decimal point, with a digit before the point and no
    zeros after the last figure: ".500" is "0.5", "28.000" is "28"."""
    if number.count(".") == 1 and number != ".":
        if number[0] == ".":
            number = "0" + number
        number = number.rstrip("0").rstrip(".")
    return number


def nominal_size(text):
    """A nominal pipe size as AISC labels write it: "8", "3/4", "1-1/2"."""
    whole, _, part = text.rpartition("-")
    if "/" in part:
        top, bottom = part.split("/")
        return (Decimal(whole) if whole else 0) + Decimal(top) / Decimal(bottom)
    return Decimal(part)


def schedule_names(label):
    """The schedule names of a pipe: for nominal sizes up to 10 in the
    standard wall is schedule 40, and up to 8 in the extra-strong wall is
    schedule 80 (ASME B36.10), so Pipe8STD is also Pipe8SCH40 and Pipe8XS
    Pipe8SCH80, as older AISC tables and ETABS's own call them."""
    match = re.fullmatch(r"Pipe([0-9/-]+)(STD|XS)", label)
    if not match:
        return []
    size = nominal_size(match[1])
    if match[2] == "STD" and size <= 10:
        return [f"Pipe{match[1]}SCH40"]
    if match[2] == "XS" and size <= 8:
        return [f"Pipe{match[1]}SCH80"]
    return []


def number(row, column):
    text = row[column].strip()
    if not text:
        fail(f"{row['label']}: no {column}")
    value = Decimal(text)
    if value <= 0:
        fail(f"{row['label']}: {column} {text} is not positive")
    return value


class Shape:
    def __init__(self, label, profile, depth, width, web, flange, properties=None):
        self.label, self.profile = label, profile
        self.dims = (depth, width, web, flange)          # metres, Decimal
        self.properties = properties                     # (A, I33, I22, J) in SI, Decimal


def plate_area_and_i33(profile, d, b, tw, tf):
    """Area and second moment about the axis across the depth, from the plates."""
    d, b, tw, tf = (float(x) for x in (d, b, tw, tf))
    if profile == "Pipe":
        inner = d - 2 * tw
        return math.pi / 4 * (d * d - inner * inner), math.pi / 64 * (d ** 4 - inner ** 4)
    if profile == "Box":
        hi, bi = d - 2 * tf, b - 2 * tw
        return b * d - bi * hi, (b * d ** 3 - bi * hi ** 3) / 12
    if profile in ("I", "Channel"):
        return 2 * b * tf + (d - 2 * tf) * tw, (b * d ** 3 - (b - tw) * (d - 2 * tf) ** 3) / 12
    # Tee (flange at the top) and angles (other leg at the bottom): rectangles
    # (width, height, centre height), then the parallel-axis sum.
    if profile == "Tee":
        plates = [(b, tf, d - tf / 2), (tw, d - tf, (d - tf) / 2)]
    else:
        plates = [(tw, d, d / 2), (b - tw, tw, tw / 2)]
    area = sum(w * h for w, h, _ in plates)
    centre = sum(w * h * y for w, h, y in plates) / area
    i33 = sum(w * h ** 3 / 12 + w * h * (y - centre) ** 2 for w, h, y in plates)
    if profile == "DoubleAngle":
        return 2 * area, 2 * i33
    return area, i33


def check(shape, published_area, published_i33, i33_tolerance):
    """Stops unless the published area and I33 fit the plate dimensions."""
    area, i33 = plate_area_and_i33(shape.profile, *shape.dims)
    area_ratio = area / float(published_area)
    i33_ratio = i33 / float(published_i33)
    if not 0.85 < area_ratio < 1.15:
        fail(f"{shape.label}: the plates give {area_ratio:.3f} times the published area")
    if not 1 / i33_tolerance < i33_ratio < i33_tolerance:
        fail(f"{shape.label}: the plates give {i33_ratio:.3f} times the published I33")


def read_aisc(path):
    """The AISC rows: (Shape, inch label, [metric label and other names])."""
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.DictReader(file))
    single_angles = {}
    entries = []
    for row in rows:
        family = row["type"]
        label = row["label"]
        if family == "HSS":
            profile = "Pipe" if row["OD"].strip() else "Box"
        elif family in AISC_PROFILES:
            profile = AISC_PROFILES[family]
        else:
            fail(f"{label}: unknown family {family}")
        if profile in ("I", "Channel", "Tee"):
            dims = [number(row, c) for c in ("d", "bf", "tw", "tf")]
        elif profile == "Box":
            wall = number(row, "tdes")
            dims = [number(row, "Ht"), number(row, "B"), wall, wall]
        elif profile == "Pipe":
            wall = number(row, "tdes")
            dims = [number(row, "OD"), number(row, "OD"), wall, wall]
        elif profile == "Angle":
            # The label names the longer leg first, and Ix is the moment with
            # that leg upright (check() below confirms it row by row). The
            # table's d and b columns list the legs of unequal single angles
            # the other way round, so take the longer one as the depth.
            legs = sorted((number(row, "d"), number(row, "b")), reverse=True)
            t = number(row, "t")
            dims = [legs[0], legs[1], t, t]
        else:  # a pair of angles, with d the upright leg as arranged in the pair
            t = number(row, "t")
            dims = [number(row, "d"), number(row, "b"), t, t]
        metres = [x * INCH for x in dims]
        area = number(row, "A") * INCH ** 2
        i33, i22 = number(row, "Ix") * INCH ** 4, number(row, "Iy") * INCH ** 4
        torsion = number(row, "J") * INCH ** 4 if row["J"].strip() else None
        shape = Shape(label, profile, *metres, properties=[area, i33, i22, torsion])
        # Rolled shapes have fillets, sloped flanges or rounded corners that
        # the plates leave out; a column mix-up is off by far more than this.
        check(shape, area, i33, 1.3 if profile in ("Box", "I") else 1.15)
        if profile == "Angle":
            single_angles[(dims[0], dims[1], dims[3])] = shape
        entries.append((shape, label, [row["metric_label"]] + schedule_names(label)))
    # The table leaves J of a pair of angles empty. The two angles are
    # separate open sections (their spacers do not close them), so the pair's
    # J is the sum of the two: twice the single angle's J.
    for shape, label, _ in entries:
        if shape.profile != "DoubleAngle":
            continue
        if shape.properties[3] is not None:
            fail(f"{label}: a J for a pair of angles; check how it was derived")
        d, b, t, _ = shape.dims
        single = single_angles.get(tuple(x / INCH for x in (max(d, b), min(d, b), t)))
        if single is None:
            fail(f"{label}: no single angle with the same legs and thickness")
        shape.properties[3] = 2 * single.properties[3]
    for shape, label, _ in entries:
        if shape.properties[3] is None:
            fail(f"{label}: no J")
    return entries


def read_european(path):
    """The European rows: (Shape, label, aliases)."""
    with open(path, newline="", encoding="utf-8") as file:
        rows = list(csv.DictReader(file))
    entries = []
    for row in rows:
        label = row["label"]
        profile = EUROPEAN_PROFILES.get(row["shape"])
        if profile is None:
            fail(f"{label}: unknown shape {row['shape']}")
        if profile in ("I", "Channel"):
            dims = [number(row, c) for c in ("h", "b", "tw", "tf")]
        elif profile == "Box":
            dims = [number(row, "h"), number(row, "b"), number(row, "t"), number(row, "t")]
        else:
            dims = [number(row, "D"), number(row, "D"), number(row, "t"), number(row, "t")]
        shape = Shape(label, profile, *(x * MM for x in dims))
        d, b, tw, tf = shape.dims
        fits = 2 * tf < d and (2 * tw < b if profile in ("Box", "Pipe") else tw < b)
        if not fits:
            fail(f"{label}: the walls do not fit inside the outline")
        aliases = []
        match = re.fullmatch(r"(HEAA|HEA|HEB|HEM|INP)([0-9]+)", label)
        if match:
            prefix, suffix = EUROPEAN_ALIASES[match[1]]
            aliases.append(prefix + match[2] + suffix)
        entries.append((shape, label, aliases))
    return entries


def literal(value):
    """The exact decimal text of a Decimal, as a C++ double literal."""
    value = value.normalize()
    if value.adjusted() >= -4:
        text = format(value, "f")
        return text if "." in text else text + ".0"
    return format(value, "e")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    folder, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    aisc = read_aisc(folder / "aisc-shapes-v16.csv")
    european = read_european(folder / "european-profiles.csv")

    shapes = []
    names = {}      # key -> (shape index, primary)
    shadowed = []   # secondary names that a primary name takes
    def add_name(text, index, primary):
        key = normalise(text)
        if key in names:
            other, other_primary = names[key]
            if other == index:
                return
            if primary and other_primary:
                fail(f"{text} names {shapes[other].label} and {shapes[index].label}")
            if primary:
                shadowed.append((text, shapes[index].label, shapes[other].label))
                names[key] = (index, True)
            else:
                shadowed.append((text, shapes[other].label, shapes[index].label))
            return
        names[key] = (index, primary)

    for shape, label, _ in aisc:
        shapes.append(shape)
        add_name(label, len(shapes) - 1, True)
    for shape, label, aliases in european:
        shapes.append(shape)
        add_name(label, len(shapes) - 1, True)
    for index, (shape, label, aliases) in enumerate(aisc):
        for alias in aliases:
            add_name(alias, index, False)
    for index, (shape, label, aliases) in enumerate(european, start=len(aisc)):
        for alias in aliases:
            add_name(alias, index, False)

    for key in names:
        if not re.fullmatch(r"[A-Z0-9./-]+", key):
            fail(f"{key}: a key with a character the C++ literal would have to escape")

    out = io.StringIO()
    out.write("// Generated by tools/make_catalogue.py; do not edit. To regenerate:\n")
    out.write("//   python3 tools/make_catalogue.py SECTIONS_DIR catalogue/shapes_data.inc\n")
    out.write("//\n")
    out.write("// SECTIONS_DIR holds aisc-shapes-v16.csv, the AISC Shapes Database v16.0\n")
    out.write("// (American Institute of Steel Construction, 2023) in inches, and\n")
    out.write("// european-profiles.csv, the European and British profiles (IPE, HE, IPN,\n")
    out.write("// UPE, UB, UC, CHS, RHS) of FreeCAD's Arch presets (Debian's freecad-common,\n")
    out.write("// Mod/Arch/Presets/profiles.csv) in millimetres. Each figure is here in\n")
    out.write("// metres (m2, m4) as the exact decimal product of the published figure and\n")
    out.write("// 0.0254 (or 0.001): the compiler's rounding of the literal is the only one.\n")
    out.write("//\n")
    out.write("// Rows: profile, depth, width, web, flange, then for the AISC shapes\n")
    out.write("// A, I33, I22, J. The pairs of angles have no published J: theirs is twice\n")
    out.write("// the single angle's. A single angle stands on its longer leg (depth); a\n")
    out.write("// pair as its name arranges it: LLBB long legs upright, SLBB short ones.\n")
    out.write("// PipeNSCH40 and PipeNSCH80 are the standard pipes up to 10 in and the\n")
    out.write("// extra-strong ones up to 8 in, whose walls are those schedules (ASME B36.10).\n")
    if shadowed:
        out.write("//\n// Names shared by two shapes: a designation beats another shape's metric\n")
        out.write("// name or alias, so these find the first shape, never the second.\n")
        for text, winner, loser in shadowed:
            out.write(f"//   {text}: {winner}, not {loser}\n")
    out.write("\n")
    out.write(f"inline constexpr std::size_t kShapeCount = {len(shapes)};\n\n")
    out.write("inline constexpr ShapeRow kShapeRows[kShapeCount] = {\n")
    for shape in shapes:
        fields = [f"Profile::{shape.profile}"] + [literal(x) for x in shape.dims]
        if shape.properties:
            fields.append("true")
            fields += [literal(x) for x in shape.properties]
        out.write("    {" + ", ".join(fields) + "},  // " + shape.label + "\n")
    out.write("};\n\n")
    out.write("// Sorted by key, for a binary search.\n")
    out.write(f"inline constexpr NameRow kNameRows[{len(names)}] = {{\n")
    for key in sorted(names):
        out.write(f'    {{"{key}", {names[key][0]}}},\n')
    out.write("};\n")
    output.write_text(out.getvalue(), encoding="ascii")
    print(f"make_catalogue: {len(shapes)} shapes, {len(names)} names", file=sys.stderr)
    for text, winner, loser in shadowed:
        print(f"make_catalogue: {text} finds {winner}, not {loser}", file=sys.stderr)


if __name__ == "__main__":
    main()
