#include "writer/export.h"

#include <algorithm>

#include "writer/steps.h"

namespace corvane {
namespace {

constexpr std::string_view kPreamble[] = {
    "!Etabs Transfer into Ansys Data",
    "FINISH",
    "/CLEAR",
    "/FILENAME,1",
    "/PREP7",
    "/TITLE, vaved2aveve",
    "/UNITS,SI",
    "!units transfer: LenFactor=0.001  ForceFactor=1",
    "/NOPR",
    "/NERR,0",
    "ET,1,BEAM44",
    "ET,2,SHELL63",
    "KEYOPT,2,3,2  !Drilling DOF consideration",
};

constexpr std::string_view kClosing[] = {
    "/VUP,ALL,Z", "/VIEW,,-1,-1,1", "EPLOT", "/GOPR", "FINISH", "",
};

void WritePreamble(ExportContext& ctx) {
  ctx.Log("(1)生成基本信息");
  for (std::string_view line : kPreamble) ctx.Out(line);
}

void WriteMaterials(ExportContext& ctx) {
  ctx.Log("(3)生成材料信息");
  ctx.Out("");
  for (std::int32_t k = 1; k <= ctx.m.NMAT; ++k) {
    const TMAT& mat = ctx.m.MatTab[k];
    ctx.Out("!Material= %S", {SafeName(mat.name)});
    ctx.Out("MP,EX,%D,%0.5E", {k, mat.ex});
    ctx.Out("MP,NUXY,%D,%0.5E", {k, mat.nuxy});
    ctx.Out("MP,DENS,%D,%0.5E", {k, mat.dens});
    ctx.Out("");
  }
}

}  // namespace

std::string SafeName(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '$' || c == '!' || c == ',' || c == '%' || byte < 32 || byte == 127) c = '_';
  }
  return safe;
}

// At least as many lines as the stream will have (a few more when records
// make no line), so that the list is allocated once at about its size.
static size_t StreamLinesAtMost(const Model& m) {
  auto records = [](std::int32_t count, std::int32_t length) {
    return static_cast<size_t>(std::max(0, std::min(count, length)));
  };
  return 64 + records(m.NWsec, m.WallSecTab.Length()) + 5 * records(m.NMAT, m.MatTab.Length()) +
         3 * records(m.NFrameSec, m.FrameSecTab.Length()) + records(m.NJoint, m.JointTab.Length()) +
         3 * records(m.NFrame, m.FrameTab.Length()) + 2 * records(m.NShell, m.ShellTab.Length()) +
         7 * records(m.NFix, m.FixTab.Length());
}

void BuildStream(Converter& converter) {
  ExportContext ctx(converter);
  converter.OutList.clear();
  const size_t lines = StreamLinesAtMost(converter.model);
  converter.OutList.reserve(lines, lines * 64);
  ctx.Log("生成 ANSYS 命令流");
  ctx.Log("==============================================");
  WritePreamble(ctx);
  WriteShellThicknesses(ctx);
  ctx.Out("ET,3,MASS21");
  ctx.Out("KEYOPT,3,3,2");
  WriteMaterials(ctx);
  WriteFrameSections(ctx);
  WriteKeypoints(ctx);
  WriteFrameMembers(ctx);
  WriteShells(ctx);
  WriteConstraints(ctx);
  for (std::string_view line : kClosing) ctx.Out(line);
}

void ExportAnsys(Converter& converter) {
  BuildStream(converter);
  SaveLines(converter.FileName, converter.OutList);
  converter.Memo1.Append("=====================================");
  converter.Memo1.Append("已经生成ANSYS INPUT文件至指定目录");
}

}  // namespace corvane
