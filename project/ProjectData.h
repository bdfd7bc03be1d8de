// The one open project: parameter table, row lists, packed images, station descriptions, print
// titles, comparison fields and the ladder program. One instance per process, passed by reference.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ladder/LadderProgram.h"

namespace fv {

// Fixed text widths of the project record (characters that fit, terminator not counted).
inline constexpr std::size_t kFileNameLength = 79;
inline constexpr std::size_t kDirectoryLength = 299;
inline constexpr std::size_t kStationDescriptionLength = 64;
inline constexpr std::size_t kDescriptionLength = 59;
inline constexpr std::size_t kCodeTextLength = 7;
inline constexpr std::size_t kRangeTextLength = 19;
inline constexpr std::size_t kDefaultTextLength = 9;
inline constexpr std::array<std::size_t, 8> kPrintTitleLengths{26, 20, 24, 10, 10, 50, 50, 50};

inline constexpr int kGroupCount = 16;
inline constexpr int kSlotsPerGroup = 30;
inline constexpr int kUsedRowCount = 156;
inline constexpr int kRowListCapacity = 180;
inline constexpr int kViewRowSlots = 160;  // rows the parameter view can list
inline constexpr int kStationSlots = 255;  // entry 0 unused, stations 1..254
inline constexpr int kDefaultHorsepowerCode = 1205;

// The one cutting helper: every text field is assigned through it so no field outgrows its width.
inline std::string CapText(std::string_view text, std::size_t cap)
{
    return std::string(text.substr(0, cap));
}
inline void AssignText(std::string& field, std::string_view text, std::size_t cap)
{
    field.assign(text.substr(0, cap));
}

// One parameter slot. Values are scaled integers (value x 10^decimals).
struct ParameterRecord {
    int DescriptionId = 0;     // string id (8007 + row); 0 for a slot not in use
    std::string Description;   // text of DescriptionId once the resource library is loaded, <= 59
    std::string Code;          // " 3-11", "15-00", <= 7
    std::string Range;         // 14 characters blank-padded, <= 19
    std::string DefaultText;   // 8 characters blank-padded, <= 9
    std::int32_t DefaultValue = 0;
    std::int32_t Setting = 0;
    std::int32_t SecondValue = 0;  // comparison source 2
    std::int32_t ThirdValue = 0;   // comparison source 3
};

// A 3-byte row reference as stored in files: shown flag, 0x80 + group, 0x80 + index.
struct ParameterRow {
    std::uint8_t Shown = 0;
    std::uint8_t GroupTag = 0;
    std::uint8_t IndexTag = 0;

    static constexpr ParameterRow Make(bool shown, int group, int index)
    {
        return ParameterRow{static_cast<std::uint8_t>(shown ? 1 : 0),
                            static_cast<std::uint8_t>(0x80 + group),
                            static_cast<std::uint8_t>(0x80 + index)};
    }
    constexpr int Group() const { return int(GroupTag) - 0x80; }
    constexpr int Index() const { return int(IndexTag) - 0x80; }
    constexpr bool operator==(const ParameterRow&) const = default;
};

using ParameterRowArray = std::array<ParameterRow, kRowListCapacity>;

// One parameter in packed decimal: byte 0 ten-thousands digit (bit 4 = negative), byte 1
// thousands|hundreds, byte 2 tens|units.
using PackedValue = std::array<std::uint8_t, 3>;

// Packs the last five digits of "%06d" of value; the sign is never packed.
PackedValue PackParameterValue(std::int32_t value);
std::int32_t UnpackParameterValue(const PackedValue& bytes);

struct ParameterImage {
    std::array<std::array<PackedValue, kSlotsPerGroup>, kGroupCount> Entries{};

    PackedValue& At(int group, int slot) { return Entries[group][slot]; }
    const PackedValue& At(int group, int slot) const { return Entries[group][slot]; }
    void Clear() { Entries = {}; }
};

using ParameterRecordTable = std::array<std::array<ParameterRecord, kSlotsPerGroup>, kGroupCount>;

struct ProjectData {
    std::string ProjectFileName = "None.plc";  // <= 79
    std::string ProjectTitle = "None";          // <= 79
    std::string ProjectDirectory;               // <= 299
    bool LadderPage = false;
    bool CompareDocument = false;
    bool ProjectModified = false;
    bool NeverSaved = true;
    // The file name was set by the program (a Read or Monitor that changed what the project
    // is), not chosen by the user: Save asks where to write before anything is replaced.
    bool NameChosenByProgram = false;
    int HorsepowerCode = kDefaultHorsepowerCode;
    bool Base50Hz = false;

    ParameterRecordTable ParameterTable{};
    std::array<ParameterRowArray, 3> ParameterRowList{};  // list 0 is shown; 1, 2 comparison sources
    int ParameterRowCount = kUsedRowCount;
    std::array<fv::ParameterImage, 3> ParameterImage{};

    std::array<std::string, kStationSlots> StationDescriptions{};  // each <= 64
    std::array<std::string, 8> PrintTitles{};                      // widths kPrintTitleLengths

    int CompareKind = 0;  // 1 drive vs default, 2 file vs file, 3 files vs default
    std::array<std::string, 3> CompareSourceNames{};        // each <= 79
    std::array<std::string, 3> CompareSourceDirectories{};  // each <= 299
    std::array<bool, 3> CompareSourcePresent{};
    bool TablesLoaded = false;

    LadderProgram Ladder;
};

} // namespace fv
