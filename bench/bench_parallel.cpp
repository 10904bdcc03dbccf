// What the ordered runner and the host slots cost on top of the work itself: each result
// row pays this once, next to a request that takes milliseconds.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "parallel/host_limiter.h"
#include "parallel/ordered_tasks.h"

namespace {

constexpr int kTasks = 1000;

int Work(int i) {
  return i * 31 + 7;
}

// The baseline: the same tasks as plain calls through std::function.
void BM_PlainCalls(benchmark::State& state) {
  std::vector<std::function<int()>> tasks;
  for (int i = 0; i < kTasks; ++i) tasks.emplace_back([i] { return Work(i); });
  for (auto _ : state) {
    for (const auto& task : tasks) benchmark::DoNotOptimize(task());
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_PlainCalls);

// A whole run: a runner made, 1000 empty tasks submitted, every result taken in order, the
// runner (and its threads) gone. Per item: the cost one row pays.
void BM_OrderedTasksRun(benchmark::State& state) {
  const int parallel = static_cast<int>(state.range(0));
  for (auto _ : state) {
    brisca::OrderedTasks<int> tasks(parallel, {});
    for (int i = 0; i < kTasks; ++i) tasks.Submit([i] { return Work(i); });
    while (auto result = tasks.TakeNext()) benchmark::DoNotOptimize(result->value);
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_OrderedTasksRun)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// As rows arrive: at most a page (10) ahead of the taker, which is how a source feeds it.
void BM_OrderedTasksPageAhead(benchmark::State& state) {
  const int parallel = static_cast<int>(state.range(0));
  for (auto _ : state) {
    brisca::OrderedTasks<int> tasks(parallel, {});
    int submitted = 0;
    for (int taken = 0; taken < kTasks; ++taken) {
      for (; submitted < kTasks && submitted < taken + 10; ++submitted) {
        tasks.Submit([i = submitted] { return Work(i); });
      }
      benchmark::DoNotOptimize(tasks.TakeNext());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_OrderedTasksPageAhead)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The fixed cost of one run: a runner with one task, its thread started and joined.
void BM_OrderedTasksOneTaskRun(benchmark::State& state) {
  for (auto _ : state) {
    brisca::OrderedTasks<int> tasks(4, {});
    tasks.Submit([] { return Work(1); });
    benchmark::DoNotOptimize(tasks.TakeNext());
  }
}
BENCHMARK(BM_OrderedTasksOneTaskRun)->Unit(benchmark::kMicrosecond);

// The baseline of the next one: the same waits one after another in a plain loop.
void BM_PlainWaits(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PlainWaits)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tasks that wait like requests (200 us each): the runner's time over the ideal
// kTasks * 200 us / parallel shows what ordering and hand-over add to real waits.
void BM_OrderedTasksWaitingTasks(benchmark::State& state) {
  const int parallel = static_cast<int>(state.range(0));
  constexpr int kWaiting = 200;
  constexpr auto kWait = std::chrono::microseconds(200);
  for (auto _ : state) {
    brisca::OrderedTasks<int> tasks(parallel, {});
    for (int i = 0; i < kWaiting; ++i) {
      tasks.Submit([i, kWait] {
        std::this_thread::sleep_for(kWait);
        return i;
      });
    }
    while (auto result = tasks.TakeNext()) benchmark::DoNotOptimize(result->value);
  }
  state.counters["ideal_ms"] = kWaiting * 0.2 / parallel;
  state.SetItemsProcessed(state.iterations() * kWaiting);
}
BENCHMARK(BM_OrderedTasksWaitingTasks)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HostSlotAcquireRelease(benchmark::State& state) {
  brisca::HostLimiter limiter(4);
  for (auto _ : state) {
    brisca::HostLimiter::Slot slot = limiter.Acquire("pan.baidu.com");
    benchmark::DoNotOptimize(slot.Acquired());
  }
}
BENCHMARK(BM_HostSlotAcquireRelease);

}  // namespace

BENCHMARK_MAIN();
