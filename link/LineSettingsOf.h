// The line settings kept in the run-time state, to and from what CommPg opens the line with.
#pragma once

#include "link/SerialLine.h"
#include "project/RunState.h"

namespace fv::link {

LineSettings LineSettingsOf(const RunState& run);
void StoreLineSettings(RunState& run, const LineSettings& settings);

}  // namespace fv::link
