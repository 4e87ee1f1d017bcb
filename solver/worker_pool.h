#pragma once
// Threads that wait between jobs, so that a job costs at most a wake-up,
// not a thread's start: the search hands out a few jobs at every decision
// point, thousands in all. A thread done with one job looks for the next
// for a moment before it sleeps, since the next is seldom further off.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace qrk {

class WorkerPool {
 public:
  // threads: the caller's own and threads - 1 more.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads, the caller's among them.
  size_t Count() const { return threads_.size() + 1; }

  // work(worker, i) for each i below count, spread over the threads;
  // worker is the thread's number (the caller's 0), for what each thread
  // keeps on its own. Each i writes only what belongs to it (and its
  // worker's own), so the order they run in is no matter. Returns when
  // every i is done.
  template <typename Work>
  void ForEach(size_t count, const Work& work) {
    job_ = {
        [](const void* w, size_t worker, size_t i) { (*static_cast<const Work*>(w))(worker, i); },
        &work, count};
    Run();
  }

 private:
  struct Job {
    void (*call)(const void* work, size_t worker, size_t i) = nullptr;
    const void* work = nullptr;
    size_t count = 0;
  };

  void Run();
  void Drain(size_t worker);
  void Wait(size_t worker);

  std::vector<std::thread> threads_;
  Job job_;
  std::atomic<size_t> cursor_{0};
  std::atomic<uint32_t> generation_{0};  // one more for each job, and for the end
  std::atomic<size_t> working_{0};       // threads still in the job
  bool ending_ = false;
};

}  // namespace qrk
