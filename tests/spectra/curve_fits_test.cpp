// The curve fits the integrator and centroiding share: the parabola's
// vertex through three points, and the Gaussian through a peak's points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "curve_fits/gaussian_fit.hpp"
#include "curve_fits/three_point_parabola.hpp"

namespace {

namespace curve_fits = host::curve_fits;

TEST(Parabola, TheVertexOfUnevenlySpacedPoints) {
  // y = -2 (x - 445.1234)^2 + 9 at uneven x.
  const auto y = [](double x) { return -2 * (x - 445.1234) * (x - 445.1234) + 9; };
  const auto v = curve_fits::ParabolaApex(445.10, y(445.10), 445.12, y(445.12), 445.15, y(445.15));
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(v->x, 445.1234, 1e-9);
  EXPECT_NEAR(v->y, 9, 1e-9);
  EXPECT_FALSE(curve_fits::ParabolaApex(1, 1, 2, 0, 3, 1).has_value()) << "a valley is no apex";
}

// Samples of a Gaussian at m/z 1000, 0.002 apart, from `first` on.
struct Samples {
  std::vector<double> x, y;
};
Samples Gaussian(double centre, double height, double sigma, double first, int count) {
  Samples s;
  for (int i = 0; i < count; ++i) {
    const double x = first + 0.002 * i;
    s.x.push_back(x);
    s.y.push_back(height * std::exp(-0.5 * std::pow((x - centre) / sigma, 2)));
  }
  return s;
}

TEST(GaussianFit, ExactOnAGaussianWhereTheParabolaIsNot) {
  // Sampled off-centre and unevenly about the apex: 3 points on one side,
  // 5 on the other.
  const double centre = 1000.00137, sigma = 0.0071;
  const Samples s = Gaussian(centre, 5e6, sigma, 999.994, 9);
  const auto g = curve_fits::FitGaussian(s.x, s.y, 0, 8);
  ASSERT_TRUE(g.has_value());
  EXPECT_NEAR(g->centre, centre, 1e-9);
  EXPECT_NEAR(g->height / 5e6, 1, 1e-9);
  EXPECT_NEAR(g->sigma, sigma, 1e-9);
  // The parabola through the top three points errs by far more.
  std::size_t top = 0;
  for (std::size_t i = 1; i < s.y.size(); ++i) top = s.y[i] > s.y[top] ? i : top;
  const auto v = curve_fits::ParabolaApex(s.x[top - 1], s.y[top - 1], s.x[top], s.y[top], s.x[top + 1], s.y[top + 1]);
  ASSERT_TRUE(v.has_value());
  EXPECT_GT(std::fabs(v->x - centre), 1e-6);
}

TEST(GaussianFit, LeansOnTheTopInNoise) {
  // Noise of 2 % of the height: the centre stays within a tenth of sigma.
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 0.02);
  for (int draw = 0; draw < 200; ++draw) {
    Samples s = Gaussian(1000.0011, 1, 0.0071, 999.990, 11);
    for (double& v : s.y) v += noise(random);
    const auto g = curve_fits::FitGaussian(s.x, s.y, 1, 9);
    ASSERT_TRUE(g.has_value()) << draw;
    EXPECT_NEAR(g->centre, 1000.0011, 0.1 * 0.0071) << draw;
  }
}

TEST(GaussianFit, RefusesWhatIsNoPeak) {
  const std::vector<double> x = {1, 2, 3, 4, 5};
  EXPECT_FALSE(curve_fits::FitGaussian(x, std::vector<double>{1, 0.5, 0.2, 0.5, 1}, 0, 4)) << "a valley";
  EXPECT_FALSE(curve_fits::FitGaussian(x, std::vector<double>{0, 3, 0, 0, 0}, 0, 4)) << "one point above 0";
  EXPECT_FALSE(curve_fits::FitGaussian(x, std::vector<double>{1, 2, 3, 2, 1}, 2, 2)) << "one point";
  // The centre of a lopsided fit stays within the points.
  const auto g = curve_fits::FitGaussian(x, std::vector<double>{1, 2, 4, 8, 9}, 0, 4);
  if (g) {
    EXPECT_GE(g->centre, 1);
    EXPECT_LE(g->centre, 5);
  }
}

}  // namespace
