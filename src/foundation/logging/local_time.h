#pragma once

#include <chrono>
#include <cstdint>

// A moment of the wall clock in the local time zone.
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  std::int64_t millisecondsSinceYearOne = 0;

  [[nodiscard]] static LocalTime Of(std::chrono::system_clock::time_point moment);
  [[nodiscard]] static LocalTime Now();
};
