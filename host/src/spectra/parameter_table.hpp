#pragma once
// How the spectrum algorithms declare their parameters: each once, in one
// table of its algorithm, with its name, default, range and what it does.
// The settings start at the defaults, a command that sets a parameter
// checks it against its row, and docs/processing.md states each table (a
// test holds the page to the tables). A new parameter is one row and the
// field of the settings it sets.
#include <cmath>

namespace host::spectra {

template <typename Settings>
struct Parameter {
  const char* argument;  // "massLow": as a command's syntax and the docs name it
  const char* name;      // "lowest mass": refusals name it so
  double byDefault;
  double least;
  double most;
  bool whole;           // only whole numbers
  const char* unit;     // "Da", "m/z"; "" for a ratio or a count
  const char* meaning;  // what it does, as the docs say it
  double (*get)(const Settings& settings);
  void (*set)(Settings& settings, double value);
};

// Whether `value` is one the parameter takes.
template <typename Settings>
bool Takes(const Parameter<Settings>& parameter, double value) {
  if (!(value >= parameter.least && value <= parameter.most)) return false;
  return !parameter.whole || std::floor(value) == value;
}

}  // namespace host::spectra
