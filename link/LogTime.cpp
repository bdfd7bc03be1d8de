/*
 * Turns a system clock time point into a log stamp. gmtime_r gives the fields for the UTC form and
 * localtime_r for the others. Only the UTC form ends in "Z".
 */
#include "link/LogTime.h"

#include <cstdio>
#include <ctime>

namespace fv::link {

std::string LogTimeText(std::chrono::system_clock::time_point at, LogTime form)
{
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(at);
  // The part below the whole second, e.g. 1700000001250 ms since the epoch gives 250.
  const int ms = static_cast<int>(duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000);
  std::tm tm{};
  if (form == LogTime::DateTimeUtc)
    gmtime_r(&seconds, &tm);
  else
    localtime_r(&seconds, &tm);
  char text[64];
  if (form == LogTime::Clock)
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms, form == LogTime::DateTimeUtc ? "Z" : "");
  return text;
}

}  // namespace fv::link
