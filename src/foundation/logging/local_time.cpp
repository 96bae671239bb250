#include "foundation/logging/local_time.h"

#include <ctime>

#include "platform/engine/time.h"

LocalTime LocalTime::Of(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  const auto wholeSeconds = floor<seconds>(moment);
  const std::time_t time = system_clock::to_time_t(wholeSeconds);
  std::tm local{};
  localtime_r(&time, &local);

  const auto exact = floor<milliseconds>(moment);
  constexpr sys_days kYearOne = std::chrono::year(1) / January / 1;
  return {
      .year = local.tm_year + 1900,
      .month = local.tm_mon + 1,
      .day = local.tm_mday,
      .hour = local.tm_hour,
      .minute = local.tm_min,
      .second = local.tm_sec,
      .millisecond = static_cast<int>((exact - wholeSeconds).count()),
      .millisecondsSinceYearOne = (exact + seconds(local.tm_gmtoff) - kYearOne).count(),
  };
}

LocalTime LocalTime::Now() { return Of(engine::Time::wallTime()); }
