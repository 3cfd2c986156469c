#include "tests/apdl_reader.h"

#include <algorithm>
#include <cmath>

#include "text/error.h"
#include "text/numbers.h"

namespace corvane::testing {
namespace {

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Fields(const std::string& command) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = command.find(',', start);
    fields.push_back(Trimmed(std::string_view(command).substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class Reader {
 public:
  explicit Reader(ApdlModel& m) : m_(m) {}

  void Take(std::string_view raw, size_t number) {
    number_ = number;
    if (raw.size() > 640) Problem("longer than 640 characters");
    for (char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 || (byte < 32 && c != '\t')) {
        Problem("a byte that is not printable ASCII");
        break;
      }
    }
    const size_t bang = raw.find('!');
    const std::string command = Trimmed(raw.substr(0, bang));
    const std::string comment = bang == std::string_view::npos ? "" : Trimmed(raw.substr(bang + 1));
    if (command.empty()) {
      lastComment_ = comment;
      return;
    }
    if (command.find('$') != std::string::npos) Problem("more than one command");
    const std::vector<std::string> f = Fields(command);
    if (inSolve_ || (Upper(f[0]) == "*IF" && Upper(At(f, 1)) == "CVSOLVE")) {
      m_.solveBlock.push_back(Upper(command));
      inSolve_ = Upper(f[0]) != "*ENDIF";
      return;
    }
    try {
      Run(Upper(f[0]), f, comment);
    } catch (const Error& error) {
      Problem(std::string("a field that is not a number: ") + error.what());
    }
  }

 private:
  void Problem(const std::string& what) { m_.problems.push_back("line " + std::to_string(number_) + ": " + what); }

  static std::string At(const std::vector<std::string>& f, size_t k) { return k < f.size() ? f[k] : ""; }
  static long long Whole(const std::vector<std::string>& f, size_t k) {
    const std::string text = At(f, k);
    return text.empty() ? 0 : ReadWholeNumber(text);
  }
  static int Small(const std::vector<std::string>& f, size_t k) { return static_cast<int>(Whole(f, k)); }
  static double Real(const std::vector<std::string>& f, size_t k) {
    const std::string text = At(f, k);
    return text.empty() ? 0 : ReadReal(text);
  }

  // The line or area numbers an xSEL command leaves selected.
  void Select(const std::vector<std::string>& f, std::set<long long>& selected, size_t count,
              std::string_view item) {
    const std::string type = Upper(At(f, 1));
    if (type == "ALL") {
      selected.clear();
      for (size_t n = 1; n <= count; ++n) selected.insert(static_cast<long long>(n));
    } else if (type == "S" && Upper(At(f, 2)) == item && f.size() == 5) {
      const long long n = Whole(f, 4);
      if (n < 1 || static_cast<size_t>(n) > count) Problem("selects a missing entity");
      selected = {n};
    } else {
      Problem("a selection the reader does not know");
    }
  }

  // The line numbered in field k, or a problem.
  ApdlLine* LineAt(const std::vector<std::string>& f, size_t k) {
    const long long n = Whole(f, k);
    if (n < 1 || static_cast<size_t>(n) > m_.lines.size()) {
      Problem("names a missing line");
      return nullptr;
    }
    return &m_.lines[static_cast<size_t>(n - 1)];
  }

  void Run(const std::string& name, const std::vector<std::string>& f, const std::string& comment) {
    if (name == "ET") {
      m_.elementTypes[Small(f, 1)] = Upper(At(f, 2));
    } else if (name == "KEYOPT") {
      m_.keyoptions[{Small(f, 1), Small(f, 2)}] = Small(f, 3);
    } else if (name == "MP") {
      m_.materials[Small(f, 2)][Upper(At(f, 1))] = Real(f, 3);
    } else if (name == "R") {
      const long long id = Whole(f, 1);
      if (m_.reals.count(id)) Problem("a real set defined twice");
      std::vector<double>& constants = m_.reals[id];
      for (size_t k = 2; k < f.size(); ++k) constants.push_back(Real(f, k));
    } else if (name == "SECTYPE") {
      const int id = Small(f, 1);
      if (m_.sections.count(id)) Problem("a section defined twice");
      m_.sections[id] = {Upper(At(f, 2)), Upper(At(f, 3)), At(f, 4), {}, comment};
      lastSection_ = id;
    } else if (name == "SECDATA") {
      if (lastSection_ == 0) return Problem("SECDATA without SECTYPE");
      std::vector<double>& data = m_.sections[lastSection_].data;
      if (!data.empty()) Problem("a second SECDATA");
      for (size_t k = 1; k < f.size(); ++k) data.push_back(Real(f, k));
    } else if (name == "K") {
      if (m_.keypoints.count(Whole(f, 1))) Problem("a keypoint defined twice");
      m_.keypoints[Whole(f, 1)] = {Real(f, 2), Real(f, 3), Real(f, 4)};
    } else if (name == "L") {
      if (f.size() != 3) Problem("a line that is not between two keypoints");
      ApdlLine line;
      line.from = Whole(f, 1);
      line.to = Whole(f, 2);
      line.comment = comment;
      m_.lines.push_back(line);
    } else if (name == "LSEL") {
      Select(f, lines_, m_.lines.size(), "LINE");
    } else if (name == "LATT") {
      for (long long n : lines_) {
        ApdlLine& line = m_.lines[static_cast<size_t>(n - 1)];
        if (line.attributed) Problem("a line's attributes set twice");
        line.material = Small(f, 1);
        line.real = Whole(f, 2);
        line.type = Small(f, 3);
        line.orientation = Whole(f, 5);
        line.section = Small(f, 7);
        line.attributed = true;
        if (!At(f, 4).empty() || !At(f, 6).empty()) Problem("LATT with KE");
      }
    } else if (name == "A") {
      ApdlArea area;
      for (size_t k = 1; k < f.size(); ++k) area.corners.push_back(Whole(f, k));
      if (area.corners.size() < 3 || area.corners.size() > 4) Problem("an area of other than 3 or 4 corners");
      area.comment = comment;
      m_.areas.push_back(area);
    } else if (name == "ASEL") {
      Select(f, areas_, m_.areas.size(), "AREA");
    } else if (name == "AATT") {
      for (long long n : areas_) {
        ApdlArea& area = m_.areas[static_cast<size_t>(n - 1)];
        if (area.attributed) Problem("an area's attributes set twice");
        area.material = Small(f, 1);
        area.type = Small(f, 3);
        area.section = Small(f, 5);
        area.attributed = true;
        if (!At(f, 2).empty() || !At(f, 4).empty()) Problem("AATT with a real set or ESYS");
      }
    } else if (name == "DK") {
      if (f.size() != 3) Problem("DK with other than one label");
      if (!m_.keypoints.count(Whole(f, 1))) Problem("DK before its keypoint");
      m_.constraints.emplace_back(Whole(f, 1), Upper(At(f, 2)));
    } else if (name == "LESIZE") {
      if (Upper(At(f, 1)) == "ALL") {
        m_.lineDivisions = Small(f, 4);
      } else if (ApdlLine* line = LineAt(f, 1)) {
        if (line->meshed) Problem("LESIZE of a meshed line");
        line->divisions = Small(f, 4);
      }
    } else if (name == "ESIZE") {
      m_.elementSize = Real(f, 1);
    } else if (name == "LMESH") {
      if (Upper(At(f, 1)) == "ALL") {
        m_.linesMeshed = true;
      } else if (ApdlLine* line = LineAt(f, 1)) {
        if (!line->attributed) Problem("LMESH of a line without attributes");
        line->meshed = true;
      }
    } else if (name == "AMESH") {
      m_.areasMeshed = true;
    } else if (name == "ALLSEL") {
      Select({"LSEL", "ALL"}, lines_, m_.lines.size(), "LINE");
      elementLines_ = lines_;
    } else if (name == "ESLL" || name == "NSLK" || name == "ESLN") {
      if (name == "ESLL") elementLines_ = lines_;
      if (Upper(At(f, 1)) != (name == "ESLN" ? "R" : "S")) Problem("a selection the reader does not know");
      if (name == "NSLK") nodes_ = keypoints_;
    } else if (name == "KSEL") {
      const std::string type = Upper(At(f, 1));
      if ((type != "S" && type != "A") || Upper(At(f, 2)) != "KP" || f.size() != 5)
        Problem("a selection the reader does not know");
      const long long keypoint = Whole(f, 4);
      if (!m_.keypoints.count(keypoint)) Problem("selects a missing keypoint");
      if (type == "S") {
        keypoint_ = keypoint;
        keypoints_.clear();
      }
      keypoints_.insert(keypoint);
    } else if (name == "KATT") {
      if (!At(f, 1).empty() || f.size() != 4) Problem("KATT with other than a real set and a type");
      for (long long keypoint : keypoints_) keypointAttributes_[keypoint] = {Whole(f, 2), Small(f, 3)};
    } else if (name == "KMESH") {
      const long long keypoint = Whole(f, 1);
      const auto attributes = keypointAttributes_.find(keypoint);
      if (attributes == keypointAttributes_.end()) return Problem("KMESH of a keypoint without attributes");
      m_.pointElements.push_back({keypoint, attributes->second.first, attributes->second.second});
      meshedKeypoints_[keypoint] = lastComment_;
    } else if (name == "*GET") {
      const std::string parameter = Upper(At(f, 1));
      parameters_.insert(parameter);
      // The node of the one keypoint whose nodes are selected.
      if (Upper(At(f, 2)) == "NODE" && Upper(At(f, 5)) == "MAX" && nodes_.size() == 1)
        nodeKeypoint_[parameter] = *nodes_.begin();
    } else if (name == "D") {
      const auto node = nodeKeypoint_.find(Upper(At(f, 1)));
      if (node == nodeKeypoint_.end() || f.size() != 3) return Problem("a D the reader does not know");
      fixedNodes_[node->second].push_back(Upper(At(f, 2)));
    } else if (name == "CERIG") {
      const auto master = nodeKeypoint_.find(Upper(At(f, 1)));
      if (master == nodeKeypoint_.end() || Upper(At(f, 2)) != "ALL") return Problem("a CERIG the reader does not know");
      ApdlRigidTie tie;
      tie.master = master->second;
      tie.masterFixed = fixedNodes_[master->second];
      tie.tied = nodes_;
      tie.tied.erase(master->second);  // ALL: the selected nodes but the master
      for (size_t k = 3; k < f.size(); ++k) tie.freedoms.push_back(Upper(At(f, k)));
      tie.comment = meshedKeypoints_[master->second];
      m_.rigidTies.push_back(tie);
    } else if (name.find('=') != std::string::npos) {
      parameters_.insert(name.substr(0, name.find('=')));
      m_.parameters[name.substr(0, name.find('='))] = name.substr(name.find('=') + 1);
    } else if (name == "ACEL") {
      active_.acceleration = {Real(f, 1), Real(f, 2), Real(f, 3)};
    } else if (name == "SFBEAM") {
      if (Upper(At(f, 1)) != "ALL" || Upper(At(f, 3)) != "PRES" || f.size() != 5) return Problem("an SFBEAM the reader does not know");
      if (elementLines_.size() != 1) return Problem("SFBEAM on the elements of other than one line");
      const int key = Small(f, 2);
      if (key < 1 || key > 3) return Problem("SFBEAM with a load key other than 1 to 3");
      active_.beamPressures[*elementLines_.begin()][static_cast<size_t>(key - 1)] = Real(f, 4);
    } else if (name == "SFA") {
      if (Upper(At(f, 3)) != "PRES" || f.size() != 5) return Problem("an SFA the reader does not know");
      const long long area = Whole(f, 1);
      if (area < 1 || static_cast<size_t>(area) > m_.areas.size()) return Problem("SFA on a missing area");
      active_.areaPressures[{area, Small(f, 2)}] = Real(f, 4);
    } else if (name == "FK") {
      if (!m_.keypoints.count(Whole(f, 1))) return Problem("FK on a missing keypoint");
      active_.keypointForces[{Whole(f, 1), Upper(At(f, 2))}] = Real(f, 3);
    } else if (name == "SFEDELE") {
      if (Upper(At(f, 1)) != "ALL" || Upper(At(f, 2)) != "ALL" || Upper(At(f, 3)) != "PRES") Problem("an SFEDELE the reader does not know");
      active_.beamPressures.clear();
    } else if (name == "SFADELE") {
      if (Upper(At(f, 1)) != "ALL" || Upper(At(f, 3)) != "PRES") Problem("an SFADELE the reader does not know");
      std::erase_if(active_.areaPressures, [&](const auto& load) { return load.first.second == Small(f, 2); });
    } else if (name == "FKDELE") {
      if (Upper(At(f, 1)) != "ALL" || Upper(At(f, 2)) != "ALL") Problem("an FKDELE the reader does not know");
      active_.keypointForces.clear();
    } else if (name == "LSWRITE") {
      if (elementLines_.size() != m_.lines.size()) Problem("LSWRITE without every element selected");
      active_.number = Whole(f, 1);
      if (active_.number != static_cast<long long>(m_.loadSteps.size()) + 1) Problem("load steps out of order");
      m_.loadSteps.push_back(active_);
    } else if (name == "N") {
      if (!parameters_.count(Upper(At(f, 1)))) Problem("a node numbered by an unset parameter");
      ApdlRelease release;
      release.line = lines_.size() == 1 ? *lines_.begin() : 0;
      release.keypoint = keypoint_;
      release.position = {Real(f, 2), Real(f, 3), Real(f, 4)};
      release.comment = lastComment_;
      m_.releases.push_back(release);
    } else if (name == "EMODIF") {
      if (m_.releases.empty()) return Problem("EMODIF without a new node");
      // A positive starting place resets the element's attributes too.
      if (Whole(f, 2) >= 0) return Problem("an EMODIF that resets the element's type, material and section");
      m_.releases.back().moved = true;
    } else if (name == "CP") {
      if (m_.releases.empty() || Upper(At(f, 1)) != "NEXT" || f.size() != 5) return Problem("a CP the reader does not know");
      m_.releases.back().coupled.push_back(Upper(At(f, 2)));
    } else if (name == "CE") {
      if (m_.releases.empty()) return Problem("CE without a new node");
      auto& equations = m_.releases.back().equations;
      const std::string which = Upper(At(f, 1));
      if (which == "NEXT") equations.emplace_back();
      else if (which != "HIGH" || equations.empty()) return Problem("a CE the reader does not know");
      for (size_t k = 3; k + 2 < f.size() + 0; k += 3)
        equations.back().emplace_back(Upper(At(f, k)), Upper(At(f, k + 1)), Real(f, k + 2));
    } else if (name == "*IF" || name == "*ELSE" || name == "*ENDIF") {
    } else if (name == "/TITLE") {
      m_.title = At(f, 1);
    } else if (name != "FINISH" && name != "/CLEAR" && name != "/PREP7" && name != "/NOPR" && name != "/GOPR" &&
               name != "/VUP" && name != "/VIEW" && name != "/ESHAPE" && name != "EPLOT" &&
               name != "MSHAPE" && name != "MSHKEY") {
      Problem("a command the reader does not know: " + name);
    }
  }

  ApdlModel& m_;
  size_t number_ = 0;
  int lastSection_ = 0;
  std::set<long long> lines_, areas_;
  long long keypoint_ = 0;
  // The keypoints selected, and those whose nodes NSLK selected.
  std::set<long long> keypoints_, nodes_;
  std::map<long long, std::pair<long long, int>> keypointAttributes_;  // KATT: real set, type
  std::map<long long, std::string> meshedKeypoints_;  // KMESH: the comment line before it
  std::map<std::string, long long> nodeKeypoint_;     // parameter -> keypoint of its node
  std::map<long long, std::vector<std::string>> fixedNodes_;  // D labels by keypoint of the node
  std::set<std::string> parameters_;
  std::string lastComment_;
  // The lines whose elements are selected (ESLL, ALLSEL), and the loads
  // applied now.
  std::set<long long> elementLines_;
  ApdlLoadStep active_;

 public:
  // The loads still in the database once the stream is read.
  void Finish() { m_.loadsLeft = active_; }

 private:
  bool inSolve_ = false;
};

bool HasMaterial(const ApdlModel& m, int material) {
  const auto it = m.materials.find(material);
  return it != m.materials.end() && it->second.count("EX") && it->second.count("PRXY") && it->second.count("DENS");
}

bool HasSection(const ApdlModel& m, int section, std::string_view type) {
  const auto it = m.sections.find(section);
  return it != m.sections.end() && it->second.type == type && !it->second.data.empty();
}

bool HasType(const ApdlModel& m, int type, std::string_view name) {
  const auto it = m.elementTypes.find(type);
  return it != m.elementTypes.end() && it->second == name;
}

}  // namespace

ApdlModel ReadApdl(const Lines& stream) {
  ApdlModel model;
  Reader reader(model);
  for (size_t k = 0; k < stream.size(); ++k) reader.Take(stream[k], k + 1);
  reader.Finish();
  return model;
}

std::vector<std::string> CheckReferences(const ApdlModel& m) {
  std::vector<std::string> broken;
  const auto check = [&](bool ok, const std::string& what) {
    if (!ok) broken.push_back(what);
  };
  for (size_t k = 0; k < m.lines.size(); ++k) {
    const ApdlLine& l = m.lines[k];
    const std::string which = "line " + std::to_string(k + 1) + " (" + l.comment + ")";
    check(l.attributed, which + " has no attributes");
    check(m.keypoints.count(l.from) && m.keypoints.count(l.to), which + " ends at a missing keypoint");
    if (HasType(m, l.type, "COMBIN14")) {
      const auto real = m.reals.find(l.real);
      check(real != m.reals.end() && real->second.size() == 1 && real->second[0] > 0,
            which + " names a missing stiffness");
      check(l.material == 0 && l.section == 0 && l.orientation == 0, which + " a spring with beam attributes");
      check(l.divisions == 1 && l.meshed, which + " a spring not meshed as one element");
      const auto keyoption = m.keyoptions.find({l.type, 2});
      check(keyoption != m.keyoptions.end() && keyoption->second >= 1 && keyoption->second <= 6,
            which + " a spring type without a freedom");
      continue;
    }
    check(l.real == 0, which + " a beam with a real set");
    check(HasMaterial(m, l.material), which + " names a missing material");
    check(HasType(m, l.type, "BEAM188"), which + " names a type other than BEAM188");
    check(HasSection(m, l.section, "BEAM"), which + " names a missing beam section");
    check(m.keypoints.count(l.orientation) > 0, which + " names a missing orientation keypoint");
  }
  for (size_t k = 0; k < m.areas.size(); ++k) {
    const ApdlArea& a = m.areas[k];
    const std::string which = "area " + std::to_string(k + 1) + " (" + a.comment + ")";
    check(a.attributed, which + " has no attributes");
    for (long long corner : a.corners) check(m.keypoints.count(corner) > 0, which + " has a missing corner");
    check(HasMaterial(m, a.material), which + " names a missing material");
    check(HasType(m, a.type, "SHELL181"), which + " names a type other than SHELL181");
    check(HasSection(m, a.section, "SHELL"), which + " names a missing shell section");
  }
  static const std::set<std::string> kLabels = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ", "ALL"};
  for (const auto& [keypoint, label] : m.constraints) {
    check(kLabels.count(label) > 0, "DK label " + label);
    check(m.keypoints.count(keypoint) > 0, "DK on missing keypoint " + std::to_string(keypoint));
  }
  for (const ApdlRelease& r : m.releases) {
    const std::string which = "released end (" + r.comment + ")";
    check(r.line >= 1 && static_cast<size_t>(r.line) <= m.lines.size(), which + " of no line");
    if (r.line >= 1 && static_cast<size_t>(r.line) <= m.lines.size()) {
      const ApdlLine& line = m.lines[static_cast<size_t>(r.line - 1)];
      check(line.from == r.keypoint || line.to == r.keypoint, which + " at a keypoint its line does not end at");
    }
    check(m.linesMeshed, which + " before the lines are meshed");
    check(m.keypoints.count(r.keypoint) && m.keypoints.at(r.keypoint) == r.position, which + " not at its keypoint");
    check(r.moved, which + " not put in the element");
    // Every freedom of the new node is removed at most once: by a CP or as
    // the first term of an equation, which must not be 0.
    std::set<std::string> removed;
    for (const std::string& label : r.coupled) check(removed.insert(label).second, which + " couples " + label + " twice");
    for (const auto& terms : r.equations) {
      check(!terms.empty() && std::get<0>(terms[0]) == "CVD" && std::get<2>(terms[0]) != 0,
            which + " an equation whose first term is not the new node's");
      if (!terms.empty()) check(removed.insert(std::get<1>(terms[0])).second, which + " removes a freedom twice");
      double sum = 0;
      for (const auto& [node, label, c] : terms) sum += c;
      check(std::abs(sum) < 1e-9, which + " an equation that is not the difference of the two nodes");
    }
    for (const char* t : {"UX", "UY", "UZ"}) check(removed.count(t) > 0, which + " free in " + t);
  }
  for (const ApdlPointElement& e : m.pointElements) {
    const std::string which = "point element at keypoint " + std::to_string(e.keypoint);
    check(m.keypoints.count(e.keypoint) > 0, which + " at a missing keypoint");
    check(HasType(m, e.type, "MASS21"), which + " of a type other than MASS21");
    const auto real = m.reals.find(e.real);
    // A mass (KEYOPT(3) 2) or MASSX, MASSY, MASSZ and the inertias after
    // them (KEYOPT(3) 0).
    check(real != m.reals.end() && !real->second.empty() && real->second.size() <= 6,
          which + " without a mass or with more than MASSX ... IZZ");
  }
  for (const ApdlLoadStep& step : m.loadSteps) {
    const std::string which = "load step " + std::to_string(step.number);
    for (const auto& [line, pressures] : step.beamPressures)
      check(line >= 1 && static_cast<size_t>(line) <= m.lines.size() &&
                HasType(m, m.lines[static_cast<size_t>(line - 1)].type, "BEAM188"),
            which + " SFBEAM on a line that is not a beam");
    for (const auto& [where, value] : step.keypointForces)
      check(m.keypoints.count(where.first) > 0, which + " FK on a missing keypoint");
  }
  std::set<long long> released, tiedBefore;
  for (const ApdlRelease& r : m.releases) released.insert(r.keypoint);
  std::set<long long> meshed;  // keypoints where a line ends or an area has a corner
  for (const ApdlLine& l : m.lines) meshed.insert({l.from, l.to});
  for (const ApdlArea& a : m.areas) meshed.insert(a.corners.begin(), a.corners.end());
  for (const ApdlRigidTie& t : m.rigidTies) {
    const std::string which = "rigid tie (" + t.comment + ")";
    check(std::any_of(m.pointElements.begin(), m.pointElements.end(),
                      [&](const ApdlPointElement& e) { return e.keypoint == t.master; }),
          which + " whose master is no point element's");
    std::vector<std::string> fixed = t.masterFixed;
    std::sort(fixed.begin(), fixed.end());
    check(fixed == std::vector<std::string>{"ROTX", "ROTY", "UZ"}, which + " a master not fixed out of plan");
    check(t.freedoms == std::vector<std::string>{"UX", "UY", "ROTZ"}, which + " not in UX, UY, ROTZ");
    check(t.tied.size() >= 2, which + " ties fewer than two nodes");
    for (long long k : t.tied) {
      const std::string node = which + " keypoint " + std::to_string(k);
      check(meshed.count(k) > 0, node + " where no line ends and no area has a corner");
      check(released.count(k) == 0, node + " at a released end");
      check(tiedBefore.insert(k).second, node + " in two ties");
      for (const auto& [keypoint, label] : m.constraints)
        check(keypoint != k || (label != "UX" && label != "UY" && label != "ROTZ" && label != "ALL"),
              node + " fixed in " + label);
    }
  }
  for (const auto& [id, section] : m.sections) {
    if (section.type == "SHELL") {
      check(section.data.size() == 2 && section.data[0] > 0 && HasMaterial(m, static_cast<int>(section.data[1])),
            "shell section " + std::to_string(id) + " without thickness and material");
    }
    const std::string& n = section.name;
    check(n.size() <= 8 && std::all_of(n.begin(), n.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
          }), "section name " + n);
  }
  return broken;
}

namespace {

using Vec = std::array<double, 3>;
Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Norm(const Vec& v) { return std::sqrt(Dot(v, v)); }
Vec Times(const Vec& v, double f) { return {v[0] * f, v[1] * f, v[2] * f}; }
void Add(Vec& sum, const Vec& v) {
  for (size_t k = 0; k < 3; ++k) sum[k] += v[k];
}

double SectionArea(const ApdlSection& s) {
  const std::vector<double>& d = s.data;
  const auto at = [&](size_t k) { return k < d.size() ? d[k] : std::nan(""); };
  const double pi = 3.14159265358979323846;
  if (s.subtype == "RECT") return at(0) * at(1);
  if (s.subtype == "I" || s.subtype == "CHAN") return at(0) * at(3) + at(1) * at(4) + (at(2) - at(3) - at(4)) * at(5);
  if (s.subtype == "HREC") return at(0) * at(1) - (at(0) - at(2) - at(3)) * (at(1) - at(4) - at(5));
  if (s.subtype == "T" || s.subtype == "L") return at(0) * at(2) + (at(1) - at(2)) * at(3);
  if (s.subtype == "CSOLID") return pi * at(0) * at(0);
  if (s.subtype == "CTUBE") return pi * (at(1) * at(1) - at(0) * at(0));
  if (s.subtype == "ASEC") return at(0);
  return std::nan("");
}

double Density(const ApdlModel& m, int material) {
  const auto it = m.materials.find(material);
  if (it == m.materials.end() || !it->second.count("DENS")) return std::nan("");
  return it->second.at("DENS");
}

// Twice the area times the unit normal of a polygon (Newell's rule).
Vec AreaVector(const ApdlModel& m, const ApdlArea& a) {
  Vec sum{};
  for (size_t c = 0; c < a.corners.size(); ++c) {
    const Vec& p = m.keypoints.at(a.corners[c]);
    const Vec& q = m.keypoints.at(a.corners[(c + 1) % a.corners.size()]);
    sum[0] += (p[1] - q[1]) * (p[2] + q[2]);
    sum[1] += (p[2] - q[2]) * (p[0] + q[0]);
    sum[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  return sum;
}

}  // namespace

ApdlResultant Resultant(const ApdlModel& m, const ApdlLoadStep& step) {
  ApdlResultant r;
  const Vec& g = step.acceleration;  // the structure accelerates: its weight acts against
  for (size_t k = 0; k < m.lines.size(); ++k) {
    const ApdlLine& line = m.lines[k];
    if (m.elementTypes.count(line.type) == 0 || m.elementTypes.at(line.type) != "BEAM188") continue;
    const Vec& from = m.keypoints.at(line.from);
    const Vec axis = Minus(m.keypoints.at(line.to), from);
    const double length = Norm(axis);
    const auto section = m.sections.find(line.section);
    const double area = section == m.sections.end() ? std::nan("") : SectionArea(section->second);
    Add(r.selfWeight, Times(g, -length * area * Density(m, line.material)));
    const auto pressures = step.beamPressures.find(static_cast<long long>(k + 1));
    if (pressures == step.beamPressures.end()) continue;
    const Vec ex = Times(axis, 1 / length);
    const Vec toward = Minus(m.keypoints.at(line.orientation), from);
    Vec ez = Minus(toward, Times(ex, Dot(toward, ex)));
    ez = Times(ez, 1 / Norm(ez));
    const Vec ey = Cross(ez, ex);
    const auto& [p1, p2, p3] = pressures->second;
    Add(r.loads, Times(ez, -p1 * length));
    Add(r.loads, Times(ey, -p2 * length));
    Add(r.loads, Times(ex, p3 * length));
  }
  for (size_t k = 0; k < m.areas.size(); ++k) {
    const ApdlArea& a = m.areas[k];
    const Vec twice = AreaVector(m, a);
    const double area = Norm(twice) / 2;
    const Vec normal = Times(twice, 1 / Norm(twice));
    const auto section = m.sections.find(a.section);
    const double thickness = section == m.sections.end() || section->second.data.empty() ? std::nan("")
                                                                                        : section->second.data[0];
    Add(r.selfWeight, Times(g, -area * thickness * Density(m, a.material)));
    for (int face : {1, 2}) {
      const auto pressure = step.areaPressures.find({static_cast<long long>(k + 1), face});
      if (pressure != step.areaPressures.end()) Add(r.loads, Times(normal, (face == 1 ? 1 : -1) * pressure->second * area));
    }
  }
  static const std::map<std::string, size_t> kAxes = {{"FX", 0}, {"FY", 1}, {"FZ", 2}};
  for (const auto& [where, value] : step.keypointForces)
    if (const auto axis = kAxes.find(where.second); axis != kAxes.end()) r.loads[axis->second] += value;
  return r;
}

}  // namespace corvane::testing
