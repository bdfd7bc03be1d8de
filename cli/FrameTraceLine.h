// The --trace lines of the online commands: every frame with time, direction, outcome and
// round-trip time; the drive password never shows.
#pragma once

#include <string>

#include "link/CommPg.h"

namespace fv::cli {

// The two lines of one request ("12:00:01.250 tx :01..." and "... rx ... ok 12.3 ms"), the
// value digits and check of a frame that carries the password register replaced by '*'.
std::string FrameTraceLines(const link::FrameTrace& trace);

}  // namespace fv::cli
