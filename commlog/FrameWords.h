// What a frame of the communication log means in words: "read 3-00 → 60.00 Hz", "write 1-00 =
// 3", "read ladder lines 11–20", "run", "exception 54 Data Over Range !", "time-out",
// "check-sum error". UTF-8 (the arrow and the dash).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commlog/CommLog.h"

namespace fv::commlog {

struct WordsContext {
  // The unit shown after a parameter's value ("Hz"), empty for none; unset: no units.
  std::function<std::string(int code)> unit;
};

// The unit a parameter's description names in its last parentheses: "Frequency Upper Limit (Hz)"
// gives "Hz"; a description without one gives "".
std::string UnitInDescription(std::string_view description);

// What the request asks for: "read 3-00", "write 1-00 = 3", "read ladder lines 11–20", "run".
std::string RequestWords(const RequestHead& request, const WordsContext& context = {});

// The words of a log line: a sent frame says what it asks for; a received one what came of it,
// with the values read ("read 3-00 → 60.00 Hz"), or the failure ("time-out", "check-sum error",
// "exception 54 Data Over Range !").
std::string FrameWords(const CommRecord& record, const WordsContext& context = {});

}  // namespace fv::commlog
