/*
 * Fits are solved from running weighted sums of powers of u and their products with y, so no point
 * is stored and a fit can follow any Add.
 */
#include "integration/least_squares.hpp"

#include <cmath>

namespace host::integration {
namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

double Determinant(const Matrix3& a) {
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

}  // namespace

void QuadraticFit::Add(double u, double y, double weight) {
  n_ += 1;
  double p = weight;
  // The quadratic's normal matrix needs powers up to u^4, its right side only up to u^2: u = 2
  // with weight 1 adds 1, 2, 4, 8, 16.
  for (std::size_t k = 0; k < 5; ++k, p *= u) {
    su_[k] += p;
    if (k < 3) sy_[k] += p * y;
  }
  syy_ += weight * y * y;
}

std::optional<std::array<double, 2>> QuadraticFit::Line() const {
  const double d = su_[0] * su_[2] - su_[1] * su_[1];
  // Zero when all u agree (u = 2 twice: 2 * 8 - 4 * 4); the negated test also refuses NaN.
  if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
  const double b = (su_[0] * sy_[1] - su_[1] * sy_[0]) / d;
  return std::array<double, 2>{(sy_[0] - b * su_[1]) / su_[0], b};
}

std::optional<std::array<double, 3>> QuadraticFit::Quadratic() const {
  const Matrix3 m = {{{su_[0], su_[1], su_[2]}, {su_[1], su_[2], su_[3]}, {su_[2], su_[3], su_[4]}}};
  const double d = Determinant(m);
  if (!(std::fabs(d) > 0) || !std::isfinite(d)) return std::nullopt;
  std::array<double, 3> x{};
  for (std::size_t k = 0; k < 3; ++k) {
    Matrix3 mk = m;
    // Cramer's rule: the right side replaces column k.
    for (std::size_t i = 0; i < 3; ++i) mk[i][k] = sy_[i];
    x[k] = Determinant(mk) / d;
  }
  return x;
}

std::optional<double> QuadraticFit::CurvatureError() const {
  const auto q = Quadratic();
  // Three coefficients use up three points, so n_ - 3 must stay above zero.
  if (!q || n_ <= 3) return std::nullopt;
  const Matrix3 m = {{{su_[0], su_[1], su_[2]}, {su_[1], su_[2], su_[3]}, {su_[2], su_[3], su_[4]}}};
  // At the least-squares solution this equals the summed squared residuals; rounding can take it
  // below zero.
  const double rss = std::max(0.0, syy_ - ((*q)[0] * sy_[0] + (*q)[1] * sy_[1] + (*q)[2] * sy_[2]));
  // The (3, 3) element of the inverse of the normal matrix.
  const double inverse = (su_[0] * su_[2] - su_[1] * su_[1]) / Determinant(m);
  const double variance = rss / (n_ - 3) * inverse;
  if (!(variance >= 0)) return std::nullopt;
  return std::sqrt(variance);
}

}  // namespace host::integration
