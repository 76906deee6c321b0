#pragma once
// Axis ticks at round values (1, 2 or 5 times a power of ten) and their captions.
#include <string>
#include <vector>

namespace host::plot {

struct Ticks {
  std::vector<double> values;  // ascending, inside [low, high]
  double step = 1;
};

// About `wanted` ticks between low and high.
Ticks NiceTicks(double low, double high, int wanted);

// A tick's caption: as many decimals as the step needs, no more
// ("2", "2.5", "0.25"); `divisor` scales the value first.
std::string TickCaption(double value, double step, double divisor = 1.0);

}  // namespace host::plot
