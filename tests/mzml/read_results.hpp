#pragma once
// What the reader's tests do with a read's result, the value or the
// refusal, and the small runs several of them read.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "mzml_writer.hpp"

namespace mzml_test {

// The result, or an empty one after failing the test with the reason.
template <typename T>
T Ok(std::variant<T, std::string> result) {
  if (const auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << *error;
    return T{};
  }
  return std::move(std::get<T>(result));
}

// The refusal, or "" after failing the test for its having none.
template <typename T>
std::string Refusal(const std::variant<T, std::string>& result) {
  if (const auto* error = std::get_if<std::string>(&result)) return *error;
  ADD_FAILURE() << "not refused";
  return {};
}

// Five MS1 spectra a minute apart, from 1 min (scan=1, 2, 3, 5, 6), and an
// MS2 spectrum at 3.5 min (scan=4) after the third; MS1 spectrum i holds m/z
// 100.25 + i, 250.5 and 612.125.
inline Run FiveSpectra() {
  Run run;
  for (int i = 0; i < 5; ++i) {
    Spectrum s;
    s.scanMinutes = 1.0 + i;
    s.mz = {100.25 + i, 250.5, 612.125};
    s.intensities = {1000.0 + i, 52.5 * (i + 1), 7.0};
    run.spectra.push_back(s);
    if (i == 2) {
      Spectrum ms2 = s;
      ms2.msLevel = 2;
      ms2.scanMinutes = 3.5;
      run.spectra.push_back(ms2);
    }
  }
  return run;
}

}  // namespace mzml_test
