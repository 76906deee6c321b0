#pragma once
// A macro run on a bare command processor, with the standard output, error
// output and exit status it must give: the rows of the language's tables.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"

namespace macro_test {

struct LanguageCase {
  const char* name;
  const char* source;
  const char* out;
  const char* err;
  int exit;
};

inline void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

// Runs `c` as "m.mac" whose data files are found in `folder`.
inline void ExpectCase(const LanguageCase& c, const std::string& folder = ".") {
  host::CommandProcessor processor;
  std::ostringstream out, err;
  const int status = host::macro::RunMacroText(processor, c.source, "m.mac", folder, out, err);
  EXPECT_EQ(out.str(), c.out);
  EXPECT_EQ(err.str(), c.err);
  EXPECT_EQ(status, c.exit);
}

}  // namespace macro_test
