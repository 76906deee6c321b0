/*
 * Gives GoogleTest readable text for the option records in a failed assertion, opening with a word
 * for the record's kind. GoogleTest finds these overloads by argument-dependent lookup, so they
 * must stay in the records' namespace.
 */
#pragma once
// The option records as a failed comparison shows them: every field, in the
// order of the record.
#include <ostream>

#include "options/peak_alignment.hpp"
#include "options/report_options.hpp"
#include "options/run_options.hpp"

namespace quillet {

inline void PrintTo(const ReportOptions& r, std::ostream* os) {
  *os << "report " << r.orientation << ' ' << r.resultsForEachPeak << ' ' << r.textReport << ' ' << r.parameters
      << ' ' << r.lcChromatogram << ' ' << r.msChromatogram << ' ' << r.singlePage << ' ' << r.minutesPerPage << ' '
      << r.startTime;
}

// OlderHost is deduced from the argument, so one body prints both layouts and may name only fields
// that both have. The quotes keep an empty or spaced sorvexFile apart from its neighbours.
template <bool OlderHost>
void PrintTo(const RunOptionsLayout<OlderHost>& o, std::ostream* os) {
  *os << "run " << o.useLcAndMs << ' ' << o.rtWindowRelative << ' ' << o.rtWindow << ' ' << o.alignChromatograms
      << ' ' << o.ionAbundancePercent << ' ' << o.averageAtHalfHeight << ' ' << o.runDeconvolution << ' '
      << o.textReportToScreen << ' ' << o.smoothMsChromatogram << ' ' << o.runSorvex << " '" << o.sorvexFile << "' "
      << o.filteredRawData;
}

inline void PrintTo(const PeakAlignment& p, std::ostream* os) {
  *os << "align " << p.alignMsPeak << ' ' << p.alignLcPeak << ' ' << p.alignRtWindow << ' ' << p.stretchMsPeak << ' '
      << p.stretchLcPeak << ' ' << p.stretchRtWindow;
}

}  // namespace quillet
