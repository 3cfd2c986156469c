#include "text/warning.h"

#include <algorithm>
#include <iterator>

#include "text/format.h"

namespace corvane {
namespace {

struct Kind {
  std::string_view id;
  std::string_view sentence;  // %D is the count
};

// Every kind of warning, in the order the log and the report list them.
constexpr Kind kKinds[] = {
    {"file-cut-short", "文件不完整: 没有 \"$ END OF MODEL FILE\" 一行, 可能缺少后面的内容"},
    {"duplicate-name", "%D 个名称重复定义, 只用所列的一个"},
    {"unknown-material", "%D 个截面的材料未定义"},
    {"support-without-joint", "%D 个结点约束的结点或楼层未定义"},
    {"member-unknown-line", "%D 个框架单元的线对象未定义, 没有输出"},
    {"member-unknown-story", "%D 个框架单元的楼层未定义"},
    {"member-unknown-point", "%D 个框架单元的端点未定义"},
    {"member-without-line", "%D 个框架单元两端没有不同的结点, 没有输出"},
    {"member-unknown-section", "%D 个框架单元的截面未定义"},
    {"shell-unknown-area", "%D 个墙板单元的面对象未定义, 没有输出"},
    {"shell-unknown-story", "%D 个墙板单元的楼层未定义"},
    {"shell-unknown-point", "%D 个墙板单元的角点未定义"},
    {"shell-without-area", "%D 个墙板单元的角点没有各自的结点, 没有输出"},
    {"shell-unknown-property", "%D 个墙板单元的截面未定义"},
    {"skipped-line", "%D 行指定没有截面, 没有读取"},
    {"section-without-dimensions", "%D 个框架单元的截面尺寸没有输出"},
    {"springs-not-written", "%D 个弹簧支座没有输出"},
    {"releases-not-written", "%D 个框架单元的端部释放没有输出"},
    {"offsets-not-written", "%D 个框架单元的刚域或偏移没有输出"},
    {"modifiers-not-written", "%D 个属性修正系数没有输出"},
    {"diaphragms-not-written", "%D 个刚性隔板指定没有输出"},
    {"loads-not-written", "%D 个荷载没有输出"},
    {"member-not-meshed", "%D 个框架构件未生成单元"},
    {"torsion-kept-at-end-i", "%D 个构件两端均释放扭转, I 端保持扭转约束"},
    {"section-without-properties", "%D 个框架截面没有尺寸或特性"},
    {"section-material-unknown", "%D 个框架截面的材料未定义"},
    {"shell-property-incomplete", "%D 个墙板截面没有厚度或材料"},
    {"shell-not-meshed", "%D 个墙板未生成单元"},
    {"springs-not-meshed", "%D 个节点弹簧未全部生成单元"},
    {"diaphragm-unknown", "%D 个隔板指定的隔板未定义, 没有输出"},
    {"diaphragm-without-joint", "%D 个隔板指定的结点、面或楼层未定义, 没有输出"},
    {"diaphragm-joint-held", "%D 个隔板结点已有支座约束或杆端耦合, 没有连接到刚性隔板"},
    {"diaphragm-semirigid", "%D 个半刚性隔板没有输出"},
    {"load-not-carried", "%D 个荷载没有输出到荷载步"},
    {"load-lumped-at-corners", "%D 个面荷载不垂直于面, 按集中力分配到角点"},
    {"auto-load-not-carried", "%D 个荷载模式的自动风荷载或地震荷载没有输出"},
    {"combination-not-linear", "%D 个荷载组合不是荷载步的线性组合, 只列在注释中"},
    {"combination-beyond-load-cases", "%D 个荷载组合超出 99 个荷载工况, 没有写入求解命令"},
    {"mass-own-weight-differs", "%D 个质量源的单元自重系数不是 1, 单元质量仍按密度计入"},
    {"mass-not-positive", "%D 个结点的荷载质量不大于 0, 没有输出"},
    {"keypoints-renumbered", "结点多于 300000 个: %D 个方向结点改在结点编号之后编号"},
};

size_t Rank(std::string_view id) {
  for (size_t k = 0; k < std::size(kKinds); ++k)
    if (kKinds[k].id == id) return k;
  return std::size(kKinds);
}

}  // namespace

Warning& Warnings::operator[](std::string_view kind) {
  for (Warning& w : kinds_)
    if (w.kind == kind) return w;
  kinds_.push_back({std::string(kind), 0, {}});
  return kinds_.back();
}

std::vector<Warning> Warnings::List() const {
  std::vector<Warning> list;
  for (const Warning& w : kinds_)
    if (w.count > 0) list.push_back(w);
  std::stable_sort(list.begin(), list.end(),
                   [](const Warning& a, const Warning& b) { return Rank(a.kind) < Rank(b.kind); });
  return list;
}

std::string WarningLine(const Warning& warning) {
  const size_t rank = Rank(warning.kind);
  const std::string_view sentence = rank < std::size(kKinds) ? kKinds[rank].sentence : warning.kind;
  std::string line = "警告: " + Format(sentence, {warning.count});
  if (!warning.items.empty()) {
    line += " (";
    for (size_t k = 0; k < warning.items.size() && k < 3; ++k) {
      if (k > 0) line += ", ";
      line += warning.items[k].name;
      if (warning.items[k].line > 0) line += Format(" 第 %D 行", {warning.items[k].line});
    }
    if (warning.count > 3) line += ", ...";
    line += ")";
  }
  return line;
}

}  // namespace corvane
