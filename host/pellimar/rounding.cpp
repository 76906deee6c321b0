#include <cmath>

#include "hostapi/pellimar.hpp"

// std::round takes halves away from zero, as the host's Round does.
extern "C" double Round(double value) { return std::round(value); }
