// Packing of parameter values into the 3-byte packed-decimal form used by files and the drive.
#include "project/ProjectData.h"

#include <cstdio>

namespace fv {

PackedValue PackParameterValue(std::int32_t value)
{
    // "%06d" then characters 1..5: the hundred-thousands digit (or the sign) is dropped.
    char text[16];
    std::snprintf(text, sizeof text, "%06d", static_cast<int>(value));
    auto digit = [&](int i) { return static_cast<std::uint8_t>(text[i] - '0'); };
    return PackedValue{digit(1),
                       static_cast<std::uint8_t>(digit(2) << 4 | digit(3)),
                       static_cast<std::uint8_t>(digit(4) << 4 | digit(5))};
}

std::int32_t UnpackParameterValue(const PackedValue& b)
{
    const std::int32_t v = (b[0] & 0x0F) * 10000 + (b[1] >> 4) * 1000 + (b[1] & 0x0F) * 100 +
                           (b[2] >> 4) * 10 + (b[2] & 0x0F);
    return (b[0] & 0x10) ? -v : v;
}

} // namespace fv
