/*
 * Swaps a file for a symbolic link once, at the matching step, and reports failure as a non-fatal
 * test failure.
 */
#include "link_swap.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace quillet::test {

void SwapForLink(platform::files::WholeFileWriter::Step step, const std::string& temporary, void* context) {
  auto* swap = static_cast<LinkSwap*>(context);
  if (swap->done || step != swap->at) return;
  swap->done = true;
  // symlink fails on an existing name but rename replaces it, hence the second name.
  const std::string link = temporary + ".link";
  if (::symlink(swap->victim.c_str(), link.c_str()) != 0 || std::rename(link.c_str(), temporary.c_str()) != 0) {
    ADD_FAILURE() << "the link could not be put in place";
  }
}

}  // namespace quillet::test
