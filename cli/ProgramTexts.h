// The program's own texts for fvcli, from the string table source built into the executable.
#pragma once

#include <string>

#include "app/TextTable.h"

namespace fv::cli {

// Parsed on first use, read-only afterwards.
const TextTable& ProgramTexts();
inline std::string ProgramText(int id) { return ProgramTexts().Text(id); }

// String ids fvcli shows.
inline constexpr int kTextErrorOpeningFile = 1010;
inline constexpr int kTextNotProjectFile = 1015;
inline constexpr int kTextDoubleUsed = 5003;

}  // namespace fv::cli
