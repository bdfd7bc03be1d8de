// Writing block values into their data bytes.
#include "ladder/BlockLayout.h"

#include <algorithm>

namespace fv {

// Nibble places store the value minus the bias, masked to four bits. Encoder mode 2 with bias 1
// therefore stores 1. Bcd places are clamped to 0..99999, and Ref and None places are left to
// WriteRef or skipped.
void WriteSlot(BlockData& d, const SlotPlace& p, int value) {
  auto at = [&](int i) -> uint8_t& { return d[static_cast<size_t>(i)]; };
  auto nibble = [&](int byte, bool high, int v) {
    const uint8_t n = static_cast<uint8_t>(v & 0x0F);
    at(byte) = high ? static_cast<uint8_t>((at(byte) & 0x0F) | (n << 4)) : static_cast<uint8_t>((at(byte) & 0xF0) | n);
  };
  switch (p.how) {
    case BytePlace::HighNibble: nibble(p.byte, true, value - p.bias); break;
    case BytePlace::LowNibble: nibble(p.byte, false, value - p.bias); break;
    case BytePlace::Bcd: {
      const int v = std::clamp(value, 0, 99999);
      IntToBcdPair(v, at(p.byte), at(p.byte + 1));
      // The fifth digit goes into the named nibble, so 54321 puts 5 there.
      if (p.tenThousands >= 0) nibble(p.tenThousands, p.tenThousandsHigh, v / 10000);
      break;
    }
    default: break;
  }
}

// Only Ref places are written. ref must point at two readable bytes, which are copied as they are.
void WriteRef(BlockData& d, const SlotPlace& p, const uint8_t* ref) {
  if (p.how != BytePlace::Ref) return;
  d[static_cast<size_t>(p.byte)] = ref[0];
  d[static_cast<size_t>(p.byte + 1)] = ref[1];
}

}  // namespace fv
