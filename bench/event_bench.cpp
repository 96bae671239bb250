/*
 * Times an Event with eight listeners against a libsigc++ signal connected to the same eight, so
 * that both sides do the same additions. The limit is met when the Event takes at most 70% of the
 * signal's time.
 */
#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <array>
#include <thread>

#include "comparison.h"
#include "platform/core/event.h"

namespace {

struct Listener {
  // Hides the sum from the optimiser, which could otherwise drop the calls being timed.
  void Add(int amount) { benchmark::DoNotOptimize(total += amount); }
  int total = 0;
};

const bench::Suite kSuite("Event", [] {
  // Locks and reference counts are cheaper until a process has had a second thread.
  std::thread([] {}).join();

  std::array<Listener, 8> listeners;
  core::Event<int> event;
  sigc::signal<void(int)> signal;
  for (Listener& listener : listeners) {
    event += {&listener, &Listener::Add};
    signal.connect(sigc::mem_fun(listener, &Listener::Add));
  }
  bench::Compare(
      "Raising an Event with 8 listeners",
      [&] { return bench::TimeEach(200'000, [&] { event(1); }); }, "libsigc++",
      [&] { return bench::TimeEach(200'000, [&] { signal.emit(1); }); }, 0.7);
});

}  // namespace
