#pragma once
// Weighted least-squares fits of a straight line and a quadratic,
// y = a + b u + c u^2, from running sums of the points.
#include <array>
#include <optional>

namespace host::integration {

class QuadraticFit {
 public:
  void Add(double u, double y, double weight = 1);

  // a, b of the line; nothing with fewer than two distinct u.
  std::optional<std::array<double, 2>> Line() const;
  // a, b, c of the quadratic; nothing with fewer than three distinct u.
  std::optional<std::array<double, 3>> Quadratic() const;
  // The standard error of the quadratic's c from the scatter about it
  // (unweighted fits); nothing where it cannot be told.
  std::optional<double> CurvatureError() const;
  double count() const { return n_; }

 private:
  double n_ = 0;
  std::array<double, 5> su_{};  // sums of w u^k
  std::array<double, 3> sy_{};  // sums of w u^k y
  double syy_ = 0;
};

}  // namespace host::integration
