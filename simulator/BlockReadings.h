// What the block box and the coil dialog show as a block's live analog value: the quantities of
// the simulator or of the drive in the stored form of the block's limits, and the frequency a
// drive-control block runs at by its source.
#pragma once

#include "simulator/ElementImage.h"

namespace fv {

// Quantity q (1..7) in the stored form of its analog format; V3..V5 by unit. The drive reports
// V6 and V7 in tenths, stored limits hold hundredths.
int QuantityReading(const Quantities& v, int quantity, AnalogUnit unit, bool fromDrive);

// The quantity a drive-control block's frequency source names: 0 ("n", the block's own value),
// 3 for source 1 ("V3"), 5 for source 2 ("V5").
int ControlSourceQuantity(int source);
// The frequency (hundredths of a hertz) of a set or segment frequency with the given source.
int ControlFrequency(const Quantities& v, int source, int ownValue, bool fromDrive);

}  // namespace fv
