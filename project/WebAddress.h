// Which texts the About box may open: only web pages, so a changed resource text cannot start
// another handler of the desktop.
#pragma once

#include <string_view>

namespace fv {

// True for an address of the http or https scheme (any case), surrounding blanks ignored.
bool IsWebAddress(std::string_view text);

}  // namespace fv
