// The fixed catalogue of the drive's 156 parameters: codes, ranges, limits, decimals, edit kinds,
// factory defaults by model and 50/60 Hz basis, and the one formatter of setting values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "project/ProjectData.h"

namespace fv {

enum class DefaultSource : std::uint8_t {
    Fixed,       // the same for every model and basis
    Frequency,   // first value on the 50 Hz basis, second on the 60 Hz basis
    Model,       // from the model table (0-01..0-04, 0-07, 10-02, 14-00, 14-01, 14-03)
    Horsepower,  // 15-00: the model code itself
};

struct ParameterRowInfo {
    std::uint8_t Group;
    std::uint8_t Index;
    const char* RangeText;  // nullptr for read-only rows (shown as dashes)
    std::int32_t Min;
    std::int32_t Max;       // Min == Max: no limit is tested
    std::uint8_t Decimals;
    DefaultSource Source;
    const char* DefaultText;  // Fixed and Frequency rows, unpadded
    std::int32_t Default50;
    std::int32_t Default60;

    constexpr int Code() const { return Group * 100 + Index; }
};

inline constexpr std::array<int, kGroupCount> kGroupRowCounts{9, 8, 9, 30, 7, 12, 9, 6,
                                                              6, 16, 10, 8, 9, 5, 5, 7};
inline constexpr int kFirstDescriptionId = 8007;
inline constexpr int kSettingTextWidth = 8;
inline constexpr int kRangeTextWidth = 14;
inline constexpr const char* kReadOnlyRangeText = " -----------  ";

// All rows in table order (row numbers 0..155).
const std::array<ParameterRowInfo, kUsedRowCount>& ParameterRows();

// Whether group/index names a parameter of the table.
constexpr bool IsValidSlot(int group, int index)
{
    return group >= 0 && group < kGroupCount && index >= 0 && index < kGroupRowCounts[group];
}
// Row number 0..155 of a slot, -1 when the slot is not in use.
int RowOfSlot(int group, int index);
// The row of a code (group x 100 + index), nullptr when there is none.
const ParameterRowInfo* FindParameter(int code);

struct ParameterLimits {
    std::int32_t Min;
    std::int32_t Max;
};
// Limits of a code; an unknown code gives 0, 0 (no limit).
ParameterLimits LimitsOfCode(int code);
int DecimalsOfCode(int code);

// Edit kind of a code: bit 1 four digits with leading zeros; bits 2-3 decimals (bit 5 turns
// "1" into 3). The other bits only travel with the byte.
std::uint8_t EditKindOfCode(int code);
bool EditKindFourDigits(std::uint8_t kind);
int EditKindDecimals(std::uint8_t kind);

// " 3-11", "15-00".
std::string CodeText(int group, int index);
// Range column text, blank-padded to 14.
std::string RangeTextOf(const ParameterRowInfo& info);
// Value with its decimals and no padding: 250 with 2 decimals is "2.50", 5 is "0.05".
std::string FormatScaledValue(std::int32_t value, int decimals);
std::string PadRight(std::string text, std::size_t width);
// The Setting column text, 8 characters: 15-00 as four digits, 15-01..15-04 blank unless linked.
std::string FormatSettingText(int group, int index, std::int32_t value, bool stationLinked);
// A value column of a comparison, 8 characters: every row with its decimals (15-00 and
// 15-02..15-06 as integers, linked or not), except that 15-01 at 0 is 8 blanks.
std::string FormatCompareText(int group, int index, std::int32_t value);

struct DefaultOfRow {
    std::string Text;  // 8 characters, blank-padded
    std::int32_t Value;
};
DefaultOfRow ComputeDefault(const ParameterRowInfo& info, int horsepowerCode, bool base50Hz);

// Description ids, code and range texts of every used slot (unused slots are left alone).
void LoadParameterCatalogue(ProjectData& project);
// Default texts and values for HorsepowerCode/Base50Hz; also the settings unless keepSettings.
void ApplyDefaults(ProjectData& project, bool keepSettings);
// 15-00 always shows its setting as its default.
void SyncHorsepowerDefault(ProjectData& project);
// The 156 rows in table order, the remaining entries zero.
void FillFullRowList(ParameterRowArray& list, bool shown);

} // namespace fv
