#include "support/sleep_watch.h"

#include <sys/syscall.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

void AwaitSleep(pid_t thread) {
  const std::string file = "/proc/" + std::to_string(thread) + "/syscall";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    // The number of the system call that the thread is in, first on the line.
    long call = -1;
    std::ifstream(file) >> call;
    if (call == SYS_clock_nanosleep || call == SYS_nanosleep) return;
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("Thread " + std::to_string(thread) + " does not sleep");
    }
    std::this_thread::yield();
  }
}
