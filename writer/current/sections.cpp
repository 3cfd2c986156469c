#include "writer/current/sections.h"

#include <cmath>
#include <initializer_list>

#include "catalogue/catalogue.h"
#include "writer/current/names.h"
#include "writer/current/steps.h"

namespace corvane::current {
namespace {

using catalogue::Profile;

constexpr std::string_view kFromFile = "dimensions from the file";
constexpr std::string_view kPropertiesFromFile = "properties from the file";
constexpr std::string_view kTwoAngles = "two angles back to back without a gap";
constexpr std::string_view kFromTable = "dimensions from the steel table";
constexpr std::string_view kPropertiesFromTable = "properties from the steel table";

bool Positive(std::initializer_list<double> figures) {
  for (double f : figures)
    if (!(f > 0) || !std::isfinite(f)) return false;
  return true;
}

// The subtypes by the depth d, width b, web tw and flange tf of the shape,
// each only when its plates fit inside its outline.
std::optional<BeamSection> IShape(std::string_view subtype, double d, double b, double tw, double tf,
                                  std::string_view source) {
  if (!Positive({d, b, tw, tf}) || !(2 * tf < d) || !(tw < b)) return std::nullopt;
  return BeamSection{subtype, {b, b, d, tf, tf, tw}, source};
}
std::optional<BeamSection> Box(double d, double b, double tw, double tf, std::string_view source) {
  if (!Positive({d, b, tw, tf}) || !(2 * tw < b) || !(2 * tf < d)) return std::nullopt;
  return BeamSection{"HREC", {b, d, tw, tw, tf, tf}, source};
}
std::optional<BeamSection> Tee(double d, double b, double tw, double tf, std::string_view source) {
  if (!Positive({d, b, tw, tf}) || !(tf < d) || !(tw < b)) return std::nullopt;
  return BeamSection{"T", {b, d, tf, tw}, source};
}
// The leg along local 3 (b, thickness tf) first, then the leg along local 2.
std::optional<BeamSection> Angle(double d, double b, double tw, double tf, std::string_view source) {
  if (!Positive({d, b, tw, tf}) || !(tf < d) || !(tw < b)) return std::nullopt;
  return BeamSection{"L", {b, d, tf, tw}, source};
}
std::optional<BeamSection> Tube(double d, double wall, std::string_view source) {
  if (!Positive({d, wall}) || !(2 * wall < d)) return std::nullopt;
  return BeamSection{"CTUBE", {d / 2 - wall, d / 2}, source};
}
std::optional<BeamSection> Properties(double area, double i33, double i22, double torsion,
                                      std::string_view source) {
  if (!Positive({area, i33, i22, torsion})) return std::nullopt;
  return BeamSection{"ASEC", {area, i33, 0, i22, 0, torsion}, source};
}

// Two equal angles with their upright legs back to back (ETABS gives the
// outer width b of the pair, the depth d, the thickness tf of the other legs
// and tw of the upright ones): a tee of flange b x tf and stem 2 tw. The gap
// between the angles is not kept, so the weak-axis inertia is that of angles
// in contact, the smallest the pair can have.
std::optional<BeamSection> DoubleAngle(double d, double b, double tw, double tf) {
  if (!Positive({d, b, tw, tf}) || !(tf < d) || !(2 * tw < b)) return std::nullopt;
  const double stem = d - tf, flangeArea = b * tf, stemArea = 2 * tw * stem;
  const double area = flangeArea + stemArea;
  const double centroid = (flangeArea * tf / 2 + stemArea * (tf + stem / 2)) / area;
  const double i33 = b * tf * tf * tf / 12 + flangeArea * std::pow(tf / 2 - centroid, 2) +
                     2 * tw * stem * stem * stem / 12 + stemArea * std::pow(tf + stem / 2 - centroid, 2);
  const double i22 = tf * b * b * b / 12 + stem * std::pow(2 * tw, 3) / 12;
  const double torsion = 2 * (b / 2 * tf * tf * tf + stem * tw * tw * tw) / 3;
  return Properties(area, i33, i22, torsion, kTwoAngles);
}

std::optional<BeamSection> FromFile(const FrameSection& s) {
  const double d = s.depth, b = s.width, tw = s.webThickness, tf = s.flangeThickness;
  switch (s.shape) {
    case SectionShape::kRectangular:
      if (!Positive({b, d})) return std::nullopt;
      return BeamSection{"RECT", {b, d}, kFromFile};
    case SectionShape::kCircle:
      if (!Positive({d})) return std::nullopt;
      return BeamSection{"CSOLID", {d / 2}, kFromFile};
    case SectionShape::kPipe:
      return Tube(d, tf, kFromFile);
    case SectionShape::kIWide:
      return IShape("I", d, b, tw, tf, kFromFile);
    case SectionShape::kChannel:
      return IShape("CHAN", d, b, tw, tf, kFromFile);
    case SectionShape::kBoxTube:
      return Box(d, b, tw, tf, kFromFile);
    case SectionShape::kTee:
      return Tee(d, b, tw, tf, kFromFile);
    case SectionShape::kAngle:
      return Angle(d, b, tw, tf, kFromFile);
    case SectionShape::kDoubleAngle:
      return DoubleAngle(d, b, tw, tf);
    case SectionShape::kGeneral:
      return Properties(s.area, s.inertia33, s.inertia22, s.torsion, kPropertiesFromFile);
    case SectionShape::kOther:
      break;
  }
  return std::nullopt;
}

std::optional<BeamSection> FromTable(std::string_view designation) {
  const std::optional<catalogue::Shape> shape = catalogue::FindShape(designation);
  if (!shape) return std::nullopt;
  const double d = shape->depth, b = shape->width, tw = shape->web, tf = shape->flange;
  switch (shape->profile) {
    case Profile::I:
      return IShape("I", d, b, tw, tf, kFromTable);
    case Profile::Channel:
      return IShape("CHAN", d, b, tw, tf, kFromTable);
    case Profile::Tee:
      return Tee(d, b, tw, tf, kFromTable);
    case Profile::Angle:
      return Angle(d, b, tw, tf, kFromTable);
    case Profile::Box:
      return Box(d, b, tw, tf, kFromTable);
    case Profile::Pipe:
      return Tube(d, tw, kFromTable);
    case Profile::DoubleAngle:
      break;
  }
  if (!shape->properties) return std::nullopt;
  const catalogue::Properties& p = *shape->properties;
  return Properties(p.area, p.i33, p.i22, p.torsion, kPropertiesFromTable);
}

}  // namespace

std::optional<BeamSection> BeamSectionOf(const FrameSection& section) {
  if (std::optional<BeamSection> given = FromFile(section)) return given;
  return FromTable(section.shapeName);
}

void WriteBeamSections(CurrentContext& ctx) {
  ctx.Log("(3)生成梁截面");
  ctx.Out("");
  ctx.Out("! Beam sections: depth along section z (local 2)  width along y");
  const std::vector<FrameSection>& sections = ctx.building.frameSections;
  ctx.beamSectionWritten.assign(sections.size(), false);
  std::vector<Mention> missing, noMaterial;
  for (size_t k = 0; k < sections.size(); ++k) {
    const FrameSection& s = sections[k];
    const std::int32_t number = Number(static_cast<std::int32_t>(k));
    const std::optional<BeamSection> beam = BeamSectionOf(s);
    if (!beam) {
      missing.push_back({s.name, s.line});
      ctx.Out("! %S: no dimensions or properties: no section %D", {Described(s), number});
      continue;
    }
    if (s.material == kNone) noMaterial.push_back({s.name, s.line});
    ctx.beamSectionWritten[k] = true;
    std::string comment = Described(s);
    if (beam->source == kFromTable || beam->source == kPropertiesFromTable)
      comment += Format(": %S %S", {AsciiText(s.shapeName, 60), beam->source});
    else
      comment += Format(": %S", {beam->source});
    ctx.Out("SECTYPE,%D,BEAM,%S,%S  ! %S", {number, beam->subtype, SectionLabel(number), comment});
    ctx.out.AddLine([&](std::string& line) {
      line += "SECDATA";
      for (double figure : beam->data) AppendFormat(line, ",%0.6E", {figure});
    });
  }
  Warn(ctx, "section-without-properties", missing);
  Warn(ctx, "section-material-unknown", noMaterial);
}

std::int32_t ShellMaterialOf(const Building& b, const ShellProperty& property) {
  std::int32_t found = kNone;
  for (size_t m = 0; m < b.materials.size(); ++m)
    if (b.materials[m].name == property.materialName) found = static_cast<std::int32_t>(m);
  return found;
}

bool ShellSectionWritable(const ShellProperty& property, std::int32_t material) {
  return Positive({property.thickness}) && material != kNone;
}

void WriteShellSections(CurrentContext& ctx) {
  ctx.Log("(4)生成墙板截面");
  ctx.Out("");
  ctx.Out("! Shell sections: thickness and material");
  const std::vector<ShellProperty>& properties = ctx.building.shellProperties;
  ctx.shellSectionWritten.assign(properties.size(), false);
  ctx.shellMaterial.assign(properties.size(), kNone);
  std::vector<Mention> missing;
  for (size_t k = 0; k < properties.size(); ++k) {
    const ShellProperty& p = properties[k];
    ctx.shellMaterial[k] = ShellMaterialOf(ctx.building, p);
    const std::int64_t number = ctx.ShellSectionNumber(static_cast<std::int32_t>(k));
    const std::int32_t material = ctx.shellMaterial[k];
    if (!ShellSectionWritable(p, material)) {
      missing.push_back({p.name, 0});
      ctx.Out("! %S: %S: no section %D",
              {AsciiText(p.name), material == kNone ? "no material" : "no thickness", number});
      continue;
    }
    ctx.shellSectionWritten[k] = true;
    ctx.Out("SECTYPE,%D,SHELL,,%S  ! %S", {number, SectionLabel(number), AsciiText(p.name)});
    ctx.Out("SECDATA,%0.6E,%D", {p.thickness, Number(material)});
  }
  Warn(ctx, "shell-property-incomplete", missing);
}

}  // namespace corvane::current
