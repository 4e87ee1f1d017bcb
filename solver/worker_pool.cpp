#include "solver/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace qrk {

namespace {

// A beam's jobs follow each other within a fraction of a millisecond, and a
// thread woken from sleep takes about as long to run: so a thread looks for
// the next job that long before it sleeps.
constexpr std::chrono::microseconds kSpin{200};

// Whether value leaves old within the spin.
template <typename T>
bool SpinWhile(const std::atomic<T>& value, T old) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  do {
    for (int i = 0; i < 64; ++i) {
      if (value.load(std::memory_order_acquire) != old) return true;
    }
    std::this_thread::yield();  // to a thread that has more to do than look
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
  for (int w = 1; w < std::max(1, threads); ++w) {
    threads_.emplace_back(&WorkerPool::Wait, this, static_cast<size_t>(w));
  }
}

WorkerPool::~WorkerPool() {
  ending_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run() {
  cursor_.store(0, std::memory_order_relaxed);
  working_.store(threads_.size(), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  Drain(0);
  for (size_t left; (left = working_.load(std::memory_order_acquire)) != 0;) {
    if (!SpinWhile(working_, left)) working_.wait(left);
  }
}

void WorkerPool::Drain(size_t worker) {
  for (size_t i; (i = cursor_.fetch_add(1, std::memory_order_relaxed)) < job_.count;) {
    job_.call(job_.work, worker, i);
  }
}

// A thread's life: each job as it comes, until the end.
void WorkerPool::Wait(size_t worker) {
  uint32_t seen = 0;
  for (;;) {
    if (!SpinWhile(generation_, seen)) generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (ending_) return;
    Drain(worker);
    if (working_.fetch_sub(1, std::memory_order_acq_rel) == 1) working_.notify_one();
  }
}

}  // namespace qrk
