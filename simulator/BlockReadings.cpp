// Live analog values of function blocks.
#include "simulator/BlockReadings.h"

namespace fv {

int QuantityReading(const Quantities& v, int quantity, AnalogUnit unit, bool fromDrive) {
  // A quantity outside 1..7 reads as 0.
  if (quantity < 1 || quantity > kQuantityCount) return 0;
  if (Quantities::HasUnits(quantity)) return v.Unit(quantity, unit);
  const int value = v.QuantityValue[static_cast<size_t>(quantity)];
  // Only V6 and V7 pass the >= 6 test here. A drive value of 125 tenths becomes 1250 hundredths,
  // matching the stored limits.
  return fromDrive && quantity >= 6 ? value * 10 : value;
}

int ControlSourceQuantity(int source) { return source == 1 ? 3 : source == 2 ? 5 : 0; }

int ControlFrequency(const Quantities& v, int source, int ownValue, bool fromDrive) {
  const int q = ControlSourceQuantity(source);
  // Source 0 or any unknown source uses the block's own value; source 2, for example, reads V5 in
  // the frequency unit.
  return q == 0 ? ownValue : QuantityReading(v, q, AnalogUnit::Freq, fromDrive);
}

}  // namespace fv
