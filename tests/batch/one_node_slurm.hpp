#pragma once
// A Slurm cluster of one node on this machine, for a test: munged with a
// key of its own, slurmctld and slurmd with a slurm.conf written here, all
// their state, spool, logs and pid files in a temporary folder, on ports of
// their own; stopped and removed when it goes. Slurm's clients reach it
// through SLURM_CONF (conf()).
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace batch_test {

class OneNodeSlurm {
 public:
  // Why no cluster can be started here (a program of slurm-wlm or munge is
  // not installed), or nothing.
  static std::optional<std::string> Missing();

  OneNodeSlurm();
  ~OneNodeSlurm();
  OneNodeSlurm(const OneNodeSlurm&) = delete;
  OneNodeSlurm& operator=(const OneNodeSlurm&) = delete;

  // Empty when it runs; else why it did not start (with its daemons' logs).
  const std::string& failure() const { return failure_; }
  const std::string& conf() const { return conf_; }
  // What squeue lists of the cluster's jobs now.
  std::string Queue() const;

 private:
  bool Start();
  pid_t Daemon(const std::vector<std::string>& words, const std::string& log);
  std::string Logs() const;

  std::string folder_;
  std::string conf_;
  std::vector<pid_t> daemons_;  // in the order they started
  std::string failure_;
};

}  // namespace batch_test
