// Arbitrary values and typed texts through the monitors' value texts: every value of every
// parameter formats, every typed entry converts, and a range message names a real code.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "monitor/ValueTexts.h"
#include "project/ParameterTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fv::monitor;
    if (size < 8) return 0;
    int32_t value;
    std::memcpy(&value, data, 4);
    const int code = (data[4] % 16) * 100 + data[5] % 32;
    const int decimals = data[6] % 4;
    const std::string_view typed(reinterpret_cast<const char*>(data + 8), size - 8);

    (void)HundredthsText(value);
    (void)TenthsText(value);
    (void)FaultText(value);
    (void)CodeLabel(code);
    (void)ParameterValueText(code, value);
    const int32_t parsed = ParseScaledValue(typed.substr(0, kEditLength), decimals);
    (void)ParseScaledValue(typed, EntryDecimals(code));
    const RangeTexts texts{"Over Range !!\n\n", "Code:", "Range Value:"};
    (void)FrequencyRangeMessage(parsed, value % 100000, (value >> 8) % 100000, texts);
    (void)ParameterRangeMessage(code, parsed, texts);
    // Six typed characters read as at most six digits, scaled by the decimals no point took.
    long long limit = 999999;
    for (int d = 0; d < decimals; ++d) limit *= 10;
    if (parsed < 0 || parsed > limit) std::abort();
    return 0;
}
