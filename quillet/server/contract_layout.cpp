// The plug-in is built only against the record layout the host expects.
#include "hostapi/layout_checks.hpp"
