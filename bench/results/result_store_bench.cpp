// Find and put on a result store of growing size. With a logarithmic store
// the time per operation grows by a constant step each time the store grows
// tenfold, instead of tenfold.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "results/result_store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double NanosecondsPer(Clock::duration elapsed, std::size_t operations) {
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(operations);
}

}  // namespace

int main() {
  std::printf("%10s %12s %12s %16s %16s\n", "results", "put ns/op", "find ns/op", "find ns/log2(n)",
              "nth(1..n) ns/op");
  double checksum = 0;
  for (std::size_t n : {1000u, 10000u, 100000u, 1000000u}) {
    std::vector<quillet::ResultKey> keys(n);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));

    auto* store = quillet::NewResultStore();
    const auto putStart = Clock::now();
    for (quillet::ResultKey k : keys) {
      quillet::RetResult r;
      r.retentionTime = k / 100.0;
      r.abundance = 1;
      store->Put(k, r);
    }
    const auto putTime = Clock::now() - putStart;

    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    const auto findStart = Clock::now();
    for (quillet::ResultKey k : keys) checksum += store->Find(k)->abundance;
    const auto findTime = Clock::now() - findStart;

    const auto nthStart = Clock::now();
    for (std::size_t i = 1; i <= n; ++i) checksum += store->Nth(i)->retentionTime;
    const auto nthTime = Clock::now() - nthStart;

    const double find = NanosecondsPer(findTime, n);
    std::printf("%10zu %12.1f %12.1f %16.1f %16.1f\n", n, NanosecondsPer(putTime, n), find,
                find / std::log2(static_cast<double>(n)), NanosecondsPer(nthTime, n));
    quillet::FreeResultStore(store);
  }
  // A linear store would cost 1000 times more per operation at 1,000,000
  // results than at 1,000; beyond the logarithm, the rest of the rise is the
  // memory cache missing on a map that no longer fits into it.
  std::printf("(checksum %.0f)\n", checksum);
  return 0;
}
