#include "app/tests/window_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace corvane::testing {

const std::string_view kFrameE2k = R"($ A one-story frame, kN and m

$ STORIES - IN SEQUENCE FROM TOP
  STORY "L1"  HEIGHT 3.5
  STORY "BASE"  ELEV 0

$ MATERIAL PROPERTIES
  MATERIAL  "CONC"  M 2.40068  W 23.56161  TYPE "ISOTROPIC"  E 2.482113E+07  U 0.2  A 9.9E-06

$ FRAME SECTIONS
  FRAMESECTION  "C500"  MATERIAL "CONC"  SHAPE "Rectangular"  D 0.5  B 0.5

$ POINT COORDINATES
  POINT "1"  0 0
  POINT "2"  6.25 0

$ LINE CONNECTIVITIES
  LINE  "C1"  COLUMN  "1"  "1"  1
  LINE  "B1"  BEAM  "1"  "2"  0

$ POINT ASSIGNS
  POINTASSIGN  "1"  "BASE"  RESTRAINT "UX UY UZ RX RY RZ"

$ LINE ASSIGNS
  LINEASSIGN  "C1"  "L1"  SECTION "C500"  ANG  0
  LINEASSIGN  "B1"  "L1"  SECTION "C500"  ANG  30

$ END OF MODEL FILE
)";

std::string WithCommaInPoints() {
  std::string text(kFrameE2k);
  text.replace(text.find("6.25 0"), 4, "6,25");
  return text;
}

std::string WithCommaInAngle() {
  std::string text(kFrameE2k);
  text.replace(text.find("ANG  30"), 7, "ANG  0,5");
  return text;
}

const Lines kImportLog = {
    "导入ETABS模型",
    "导入楼层信息 NSTORY = 1",
    "导入材料信息 NMAT = 1",
    "导入框架截面信息 NFrameSec = 1",
    "导入平面结点 NNode = 2",
    "导入空间结点 NJoint = 4",
    "导入结点约束 NFix = 1",
    "导入线单元几何信息 Nline = 2",
    "导入面单元几何信息 NArea = -1",
    "导入墙壳截面信息 NWsec = 0",
    "导入框架单元信息 NFrame = 2",
    "导入框架单元的荷载",
    "导入墙板单元信息 NShell = 0",
    "导入面单元的荷载",
    "",
    "================================================",
    "导入模型完成",
};

const Lines kExportProgress = {
    "生成 ANSYS 命令流",
    "==============================================",
    "(1)生成基本信息",
    "(2)生成墙板的截面厚度",
    "(3)生成材料信息",
    "(4)生成框架截面",
    "(5)生成结点信息",
    "(6)生成方向结点KEYPOINT",
    "(7)生成线几何",
    "(8)生成框架单元",
    "(9)生成面几何",
    "(10)生成壳单元",
    "(10)生成节点约束",
};

const Lines kExportClosing = {
    "=====================================",
    "已经生成ANSYS INPUT文件至指定目录",
};

Lines ExportClosing(const std::string& path) {
  Lines closing = kExportClosing;
  closing.push_back("输出文件: " + path);
  return closing;
}

Lines StoppedWith(const Lines& soFar, std::string_view message) {
  Lines log = soFar;
  const size_t end = message.find('\n');
  log.push_back("错误: " + std::string(message.substr(0, end)));
  if (end != std::string_view::npos) log.push_back(message.substr(end + 1));
  return log;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.Append(part);
  return all;
}

WindowSession::WindowSession() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-window-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a folder for the test";
  folder_ = pattern;
}

WindowSession::~WindowSession() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string WindowSession::Path(std::string_view name) const {
  return folder_ + "/" + std::string(name);
}

std::string WindowSession::Write(std::string_view name, std::string_view bytes) const {
  const std::string path = Path(name);
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) ADD_FAILURE() << "cannot write " << path;
  return path;
}

void WindowSession::Import(const std::string& file) {
  platform.answers.push_back(file.empty() ? std::nullopt : std::optional(file));
  commands.ImportFile();
}

void WindowSession::Export(const std::string& file) {
  platform.answers.push_back(file.empty() ? std::nullopt : std::optional(file));
  commands.ExportStream();
  platform.answers.clear();  // a refused export asks for no file
}

std::string FileBytes(const std::string& path) { return ReadFileBytes(path); }

}  // namespace corvane::testing
