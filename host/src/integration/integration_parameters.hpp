#pragma once
// The integrator's parameters, each declared once: its name, its default,
// the values it takes and what it does. SETINTEGRATION takes them in this
// order, checks them and names them in its help from this table, and
// docs/integration.md states it (a test holds the page to the table). A new
// parameter is a row here (integration_parameters.cpp) and the field of
// IntegrationSettings it sets.
#include <span>

namespace host::integration {

struct IntegrationSettings;

// The values a parameter takes, from `least` to `most`.
enum class ParameterValues {
  Any,             // any number
  OddWholeOrZero,  // 0, or odd whole numbers
  Whole            // whole numbers
};

struct IntegrationParameter {
  const char* argument;   // "sn": as a command's syntax and the docs name it
  const char* name;       // "signal-to-noise threshold": refusals name it so
  const char* shortName;  // "S/N threshold": a command's one-line help names it so
  const char* label;      // "signal-to-noise": its argument, in a refusal of the argument's kind
  double byDefault;
  double least;
  double most;
  ParameterValues values;
  const char* unit;     // "points", "seconds"; "" for a ratio
  const char* meaning;  // what it does, as the docs say it
  double (*get)(const IntegrationSettings& settings);
  void (*set)(IntegrationSettings& settings, double value);
};

// Every parameter, in the order SETINTEGRATION takes them.
std::span<const IntegrationParameter> IntegrationParameters();

// Whether `value` is one the parameter takes.
bool Takes(const IntegrationParameter& parameter, double value);

}  // namespace host::integration
