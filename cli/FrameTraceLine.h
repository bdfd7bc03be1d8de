// The --trace lines of the online commands: every frame with time, direction, outcome and
// round-trip time; the drive password never shows. The text itself is the link's.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "link/FrameTraceText.h"

namespace fv::cli {

// The two lines of one request as it ends now ("12:00:01.250 tx :01..." and "... rx ... ok
// 12.3 ms"), each after "PORT: " when a port is named.
inline std::string FrameTraceLines(const link::FrameTrace& trace, std::string_view port = {})
{
  return link::FrameTraceLines(trace, std::chrono::system_clock::now(), port);
}

}  // namespace fv::cli
