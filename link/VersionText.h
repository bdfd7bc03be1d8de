// The drive's software version number as shown in the status bar ("Ver: 2.30").
#pragma once

#include <string>

namespace fv::link {

inline constexpr const char* kNoLinkVersionText = "Ver: x.xx";

// The number with two decimals, from its five-digit form.
std::string VersionText(int number);

}  // namespace fv::link
