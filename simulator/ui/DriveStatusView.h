// What the Inverter Status window shows: the drive's status bits, measured values and fault code,
// filled by the simulator (reverse bit only) or by the online monitor's reads. The texts are the
// monitors' own (monitor/ValueTexts.h), so every window shows a value the same way.
#pragma once

#include "monitor/ValueTexts.h"
#include "simulator/LiveState.h"

namespace fv {

using monitor::FaultText;

}  // namespace fv
