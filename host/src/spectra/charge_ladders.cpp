#include "spectra/charge_ladders.hpp"

#include <algorithm>
#include <queue>

namespace host::spectra {
namespace {

// How many times a ladder's mass is refined from its states and walked again.
constexpr int kRefinements = 2;
// A bound on the masses of one spectrum, so that no spectrum of noise runs long.
constexpr std::size_t kMostLadders = 1000;

struct Ladder {
  double mass = 0;
  double score = 0;  // the sum of its free states' abundances
  int chargeLow = 0;
  int chargeHigh = 0;
  std::vector<std::size_t> centroids;  // its free states'
  std::vector<int> charges;
};

class LadderWalk {
 public:
  LadderWalk(const CentroidList& list, const DeconvolutionSettings& settings) : list_(list), settings_(settings) {
    if (list.size() > 0) {
      lowest_ = list.mz(0) - settings.tolerance;
      highest_ = list.mz(list.size() - 1) + settings.tolerance;
    }
  }

  double At(double mass, int z) const { return mass / z + kProtonMass; }

  // Whether the seed (centroid `i` read at charge z) has a free neighbour state.
  bool Seeds(std::size_t i, int z) const {
    const double mass = z * (list_.mz(i) - kProtonMass);
    for (const int other : {z - 1, z + 1}) {
      if (other < 1 || other > settings_.chargeHigh) continue;
      const std::size_t k = list_.Nearest(At(mass, other), settings_.tolerance);
      if (k != CentroidList::kNone && !list_.taken(k)) return true;
    }
    return false;
  }

  // The ladder of centroid `i` read at charge z, on the centroids still
  // free; its score 0 when the seed itself was taken.
  Ladder Walk(std::size_t i, int z) const {
    Ladder ladder;
    if (list_.taken(i)) return ladder;
    double mass = z * (list_.mz(i) - kProtonMass);
    for (int pass = 0; pass <= kRefinements; ++pass) {
      ladder = States(mass, z);
      if (ladder.centroids.empty()) return ladder;
      double weighted = 0, sum = 0;
      for (std::size_t k = 0; k < ladder.centroids.size(); ++k) {
        const double a = list_.abundance(ladder.centroids[k]);
        weighted += a * ladder.charges[k] * (list_.mz(ladder.centroids[k]) - kProtonMass);
        sum += a;
      }
      mass = weighted / sum;
      ladder.mass = mass;
    }
    return ladder;
  }

 private:
  // The states of `mass` walked out from charge z, up and down, while each
  // has a centroid (a taken one passes over, a missing one ends the walk).
  Ladder States(double mass, int z) const {
    Ladder ladder;
    ladder.mass = mass;
    ladder.chargeLow = ladder.chargeHigh = 0;
    for (const int step : {-1, 1}) {
      for (int charge = step < 0 ? z : z + 1; charge >= 1 && charge <= settings_.chargeHigh; charge += step) {
        const double at = At(mass, charge);
        if (at < lowest_ || at > highest_) break;
        const std::size_t k = list_.Nearest(at, settings_.tolerance);
        if (k == CentroidList::kNone) break;
        if (list_.taken(k)) continue;
        ladder.centroids.push_back(k);
        ladder.charges.push_back(charge);
        ladder.score += list_.abundance(k);
        ladder.chargeLow = ladder.chargeLow == 0 ? charge : std::min(ladder.chargeLow, charge);
        ladder.chargeHigh = std::max(ladder.chargeHigh, charge);
      }
    }
    return ladder;
  }

  const CentroidList& list_;
  const DeconvolutionSettings& settings_;
  double lowest_ = 0;
  double highest_ = 0;
};

bool Counts(const Ladder& ladder, const DeconvolutionSettings& settings) {
  return static_cast<int>(ladder.centroids.size()) >= settings.leastStates && ladder.mass >= settings.massLow &&
         ladder.mass <= settings.massHigh;
}

struct Seed {
  double score;  // the seed's ladder's score when last walked: no later walk scores more
  std::size_t centroid;
  int charge;
  bool operator<(const Seed& other) const { return score < other.score; }
};

}  // namespace

std::vector<NeutralMass> FindChargeLadders(CentroidList& centroids, const DeconvolutionSettings& settings) {
  const LadderWalk walk(centroids, settings);
  std::priority_queue<Seed> seeds;
  for (std::size_t i = 0; i < centroids.size(); ++i) {
    for (int z = 1; z <= settings.chargeHigh; ++z) {
      if (!walk.Seeds(i, z)) continue;
      const Ladder ladder = walk.Walk(i, z);
      if (Counts(ladder, settings)) seeds.push({ladder.score, i, z});
    }
  }
  // The best ladder first; a ladder's score only falls as others take
  // centroids, so a seed walked again that still beats every other's last
  // score is the best.
  std::vector<NeutralMass> masses;
  double floor = 0;
  while (!seeds.empty() && masses.size() < kMostLadders) {
    const Seed seed = seeds.top();
    seeds.pop();
    if (seed.score < floor) break;
    const Ladder ladder = walk.Walk(seed.centroid, seed.charge);
    if (!Counts(ladder, settings)) continue;
    if (!seeds.empty() && ladder.score < seeds.top().score) {
      seeds.push({ladder.score, seed.centroid, seed.charge});
      continue;
    }
    if (masses.empty()) floor = ladder.score * settings.floorPercent / 100;
    if (ladder.score < floor) break;
    for (const std::size_t k : ladder.centroids) centroids.Take(k);
    masses.push_back({ladder.mass, ladder.score, ladder.chargeLow, ladder.chargeHigh});
  }
  return masses;
}

}  // namespace host::spectra
