// The log time stamps: milliseconds kept, the UTC form marked with Z.
#include <gtest/gtest.h>

#include <regex>

#include "link/LogTime.h"

namespace fv::link {
namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

const system_clock::time_point kNoonAndABit = system_clock::from_time_t(1797336001) + milliseconds(250);

TEST(LogTime, UtcDateTime)
{
  EXPECT_EQ(LogTimeText(kNoonAndABit, LogTime::DateTimeUtc), "2026-12-15T12:00:01.250Z");
  EXPECT_EQ(LogTimeText(system_clock::from_time_t(1797336001) + milliseconds(7), LogTime::DateTimeUtc),
            "2026-12-15T12:00:01.007Z");
}

// The local forms depend on the machine's zone; their shape and seconds do not.
TEST(LogTime, LocalForms)
{
  const std::string clock = LogTimeText(kNoonAndABit, LogTime::Clock);
  EXPECT_TRUE(std::regex_match(clock, std::regex(R"(\d\d:\d\d:01\.250)"))) << clock;
  const std::string dateTime = LogTimeText(kNoonAndABit, LogTime::DateTime);
  EXPECT_TRUE(std::regex_match(dateTime, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:01\.250)"))) << dateTime;
  EXPECT_EQ(dateTime.substr(11), clock);
}

}  // namespace
}  // namespace fv::link
