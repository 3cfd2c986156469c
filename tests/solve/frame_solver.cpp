#include "tests/solve/frame_solver.h"

#include <Eigen/Dense>
#include <cmath>

namespace corvane::testing {
namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

Index Dof(std::int32_t node, std::int32_t freedom) { return static_cast<Index>(node) * 6 + freedom; }

// The stiffness of a beam in its own axes, freedoms u v w rx ry rz at each
// end: EA/L, GJ/L, and bending in x-y (about z, Izz) and x-z (about y, Iyy).
Eigen::Matrix<double, 12, 12> LocalStiffness(double length, double e, double g, double area, double iyy, double izz,
                                             double torsion) {
  Eigen::Matrix<double, 12, 12> k = Eigen::Matrix<double, 12, 12>::Zero();
  const double l = length, l2 = l * l, l3 = l2 * l;
  const auto pair = [&](int a, int b, double v) {
    k(a, b) += v;
    if (a != b) k(b, a) += v;
  };
  const double axial = e * area / l, twist = g * torsion / l;
  pair(0, 0, axial); pair(6, 6, axial); pair(0, 6, -axial);
  pair(3, 3, twist); pair(9, 9, twist); pair(3, 9, -twist);
  // v and rz (bending about z).
  const double z12 = 12 * e * izz / l3, z6 = 6 * e * izz / l2, z4 = 4 * e * izz / l, z2 = 2 * e * izz / l;
  pair(1, 1, z12); pair(7, 7, z12); pair(1, 7, -z12);
  pair(1, 5, z6); pair(1, 11, z6); pair(5, 7, -z6); pair(7, 11, -z6);
  pair(5, 5, z4); pair(11, 11, z4); pair(5, 11, z2);
  // w and ry (bending about y): the signs of a rotation about y turning z
  // toward -x.
  const double y12 = 12 * e * iyy / l3, y6 = 6 * e * iyy / l2, y4 = 4 * e * iyy / l, y2 = 2 * e * iyy / l;
  pair(2, 2, y12); pair(8, 8, y12); pair(2, 8, -y12);
  pair(2, 4, -y6); pair(2, 10, -y6); pair(4, 8, y6); pair(8, 10, y6);
  pair(4, 4, y4); pair(10, 10, y4); pair(4, 10, y2);
  return k;
}

Eigen::Vector3d AsEigen(const analysis::Vector3& v) { return {v.x, v.y, v.z}; }

// Area, inertia for a load along local 2 (about the element's y) and along
// local 3 (about z), and torsion constant: of rectangles, pipes and I
// shapes (thin-walled torsion) as they are; of any other shape, the solid
// rectangle of its outline (a circle's square), which is stiffness enough
// for the rank and the equilibrium of a solve, not for its figures.
struct SectionProperties {
  double area = 0, iyy = 0, izz = 0, torsion = 0;
};
SectionProperties Solid(double b, double d) {
  return {b * d, b * d * d * d / 12, d * b * b * b / 12, (b * d * d * d + d * b * b * b) / 12};
}
SectionProperties PropertiesOf(const FrameSection& s) {
  const double d = s.depth, b = s.width, tw = s.webThickness, tf = s.flangeThickness;
  constexpr double kPi = 3.14159265358979323846;
  switch (s.shape) {
    case SectionShape::kRectangular:
      return Solid(b, d);
    case SectionShape::kPipe: {
      const double inner = d - 2 * tf;
      const double i = kPi / 64 * (d * d * d * d - inner * inner * inner * inner);
      return {kPi / 4 * (d * d - inner * inner), i, i, 2 * i};
    }
    case SectionShape::kIWide: {
      const double web = d - 2 * tf;
      return {2 * b * tf + web * tw, (b * d * d * d - (b - tw) * web * web * web) / 12,
              (2 * tf * b * b * b + web * tw * tw * tw) / 12, (2 * b * tf * tf * tf + (d - tf) * tw * tw * tw) / 3};
    }
    case SectionShape::kCircle:
      return Solid(d, d);
    default:
      return Solid(b, d);
  }
}

}  // namespace

FrameSolution SolveFrame(const analysis::AnalysisMesh& mesh, const Building& building,
                         const std::vector<NodeLoad>& loads) {
  const Index n = static_cast<Index>(mesh.nodes.size()) * 6;
  MatrixXd k = MatrixXd::Zero(n, n);
  for (const analysis::Beam& beam : mesh.beams) {
    const FrameSection& section = building.frameSections[static_cast<size_t>(beam.section)];
    const Material& material = building.materials[static_cast<size_t>(beam.material)];
    const Point3& a = mesh.nodes[static_cast<size_t>(beam.nodes[0])].position;
    const Point3& b = mesh.nodes[static_cast<size_t>(beam.nodes[1])].position;
    const double length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    const SectionProperties p = PropertiesOf(section);
    const double e = material.elasticModulus, g = e / (2 * (1 + material.poissonRatio));
    const auto local = LocalStiffness(length, e, g, p.area, p.iyy, p.izz, p.torsion);
    Eigen::Matrix3d r;
    const Eigen::Vector3d x = AsEigen(beam.axes.axis1), z = AsEigen(beam.axes.axis2);
    r.row(0) = x;
    r.row(1) = z.cross(x);
    r.row(2) = z;
    Eigen::Matrix<double, 12, 12> t = Eigen::Matrix<double, 12, 12>::Zero();
    for (int block = 0; block < 4; ++block) t.block<3, 3>(3 * block, 3 * block) = r;
    const Eigen::Matrix<double, 12, 12> global = t.transpose() * local * t;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j)
        k(Dof(beam.nodes[static_cast<size_t>(i / 6)], i % 6), Dof(beam.nodes[static_cast<size_t>(j / 6)], j % 6)) +=
            global(i, j);
  }
  for (const analysis::Spring& s : mesh.springs) k(Dof(s.node, s.freedom), Dof(s.node, s.freedom)) += s.stiffness;

  // Constraint rows, scaled to the stiffness so that the solve's pivots
  // are of one size.
  const double scale = k.diagonal().cwiseAbs().maxCoeff() > 0 ? k.diagonal().cwiseAbs().maxCoeff() : 1.0;
  std::vector<VectorXd> rows;
  std::vector<bool> bySupport;
  const auto row = [&](std::initializer_list<std::pair<Index, double>> terms, bool support) {
    VectorXd c = VectorXd::Zero(n);
    for (const auto& [dof, coefficient] : terms) c(dof) += coefficient * scale;
    rows.push_back(c);
    bySupport.push_back(support);
  };
  for (const analysis::NodeSupport& s : mesh.supports)
    for (std::int32_t f = 0; f < 6; ++f)
      if (s.held[static_cast<size_t>(f)]) row({{Dof(s.node, f), 1.0}}, true);
  for (const analysis::CoupledSet& set : mesh.couplings)
    for (size_t m = 1; m < set.nodes.size(); ++m)
      row({{Dof(set.nodes[0], set.freedom), 1.0}, {Dof(set.nodes[m], set.freedom), -1.0}}, false);
  for (const analysis::ConstraintEquation& equation : mesh.equations) {
    VectorXd c = VectorXd::Zero(n);
    for (const analysis::EquationTerm& term : equation.terms) c(Dof(term.node, term.freedom)) += term.coefficient * scale;
    rows.push_back(c);
    bySupport.push_back(false);
  }
  const auto m = static_cast<Index>(rows.size());
  MatrixXd system = MatrixXd::Zero(n + m, n + m);
  system.topLeftCorner(n, n) = k;
  for (Index i = 0; i < m; ++i) {
    system.block(n + i, 0, 1, n) = rows[static_cast<size_t>(i)].transpose();
    system.block(0, n + i, n, 1) = rows[static_cast<size_t>(i)];
  }
  VectorXd rhs = VectorXd::Zero(n + m);
  for (const NodeLoad& load : loads)
    for (std::int32_t f = 0; f < 6; ++f) rhs(Dof(load.node, f)) += load.forces[static_cast<size_t>(f)];

  FrameSolution solution;
  const Eigen::FullPivLU<MatrixXd> lu(system);
  solution.solved = lu.rank() == n + m;
  if (!solution.solved) return solution;
  const VectorXd result = lu.solve(rhs);
  // K u + C' lambda = f: the constraints put -C' lambda on the nodes; the
  // supports' rows and the springs are the reactions.
  VectorXd reactions = VectorXd::Zero(n);
  for (Index i = 0; i < m; ++i)
    if (bySupport[static_cast<size_t>(i)]) reactions -= rows[static_cast<size_t>(i)] * result(n + i);
  for (const analysis::Spring& s : mesh.springs)
    reactions(Dof(s.node, s.freedom)) -= s.stiffness * result(Dof(s.node, s.freedom));
  solution.displacements.resize(mesh.nodes.size());
  solution.reactions.resize(mesh.nodes.size());
  for (size_t node = 0; node < mesh.nodes.size(); ++node)
    for (std::int32_t f = 0; f < 6; ++f) {
      solution.displacements[node][static_cast<size_t>(f)] = result(Dof(static_cast<std::int32_t>(node), f));
      solution.reactions[node][static_cast<size_t>(f)] = reactions(Dof(static_cast<std::int32_t>(node), f));
    }
  return solution;
}

std::array<double, 6> Resultant(const analysis::AnalysisMesh& mesh,
                                const std::vector<std::array<double, 6>>& forcesAtNodes) {
  std::array<double, 6> total{};
  for (size_t node = 0; node < forcesAtNodes.size(); ++node) {
    const Point3& p = mesh.nodes[node].position;
    const std::array<double, 6>& f = forcesAtNodes[node];
    total[0] += f[0];
    total[1] += f[1];
    total[2] += f[2];
    total[3] += p.y * f[2] - p.z * f[1] + f[3];
    total[4] += p.z * f[0] - p.x * f[2] + f[4];
    total[5] += p.x * f[1] - p.y * f[0] + f[5];
  }
  return total;
}

}  // namespace corvane::testing
