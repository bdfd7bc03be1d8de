// The simulated drive's PLC scan.
#include "drive/PlcRunner.h"

namespace fv::drive {

PlcRunner::PlcRunner() = default;
PlcRunner::~PlcRunner() = default;

void PlcRunner::Scan(bool enabled, uint16_t* regs)
{
  (void)regs;
  if (!enabled) relays_ = 0;
}

}  // namespace fv::drive
