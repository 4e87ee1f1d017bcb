#pragma once
// The runs the solver plays its lines on, one a thread, each started once;
// a snapshot of any of them (of any seed) goes into any other. The threads
// live as long as the runs and wait between jobs, so that a job costs a
// wake-up, not a thread's start: the search hands out a few jobs at every
// decision point, thousands in all.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "playtest/headless_play.h"
#include "room/game_state.h"

namespace qrk {

class Players {
 public:
  Players(const GameState& room, const HeadlessOptions& options, int count);
  ~Players();
  Players(const Players&) = delete;
  Players& operator=(const Players&) = delete;

  size_t Count() const { return runs_.size(); }
  HeadlessPlay& First() { return *runs_.front(); }

  // work(run, worker, i) for each i below count, spread over the runs;
  // worker is the run's number, for what each thread gathers on its own.
  // Each i writes only what belongs to it (and its worker's own), so the
  // order they run in is no matter. Returns when every i is done.
  template <typename Work>
  void ForEach(size_t count, const Work& work) {
    job_ = {[](const void* w, HeadlessPlay& run, size_t worker, size_t i) {
              (*static_cast<const Work*>(w))(run, worker, i);
            },
            &work, count};
    Run();
  }

 private:
  struct Job {
    void (*call)(const void* work, HeadlessPlay& run, size_t worker, size_t i) = nullptr;
    const void* work = nullptr;
    size_t count = 0;
  };

  void Run();
  void Drain(size_t worker);
  void Wait(size_t worker);

  std::vector<std::unique_ptr<HeadlessPlay>> runs_;
  std::vector<std::thread> threads_;
  Job job_;
  std::atomic<size_t> cursor_{0};
  std::atomic<uint32_t> generation_{0};  // one more for each job, and for the end
  std::atomic<size_t> working_{0};       // threads still in the job
  bool ending_ = false;
};

}  // namespace qrk
