// The time stamps of the frame logs and traces (fvcli --trace, fvdrive --log) and of the monitor
// log, with milliseconds, in one place.
#pragma once

#include <chrono>
#include <string>

namespace fv::link {

enum class LogTime {
  Clock,        // local "12:00:01.250"
  DateTime,     // local "2026-12-15T12:00:01.250"
  DateTimeUtc,  // "2026-12-15T12:00:01.250Z"
};

std::string LogTimeText(std::chrono::system_clock::time_point at, LogTime form);

}  // namespace fv::link
