// The drive password never shows in a trace or a log: the digits of a frame that carries the
// password register, and its check characters (which would give them away), become '*'.
#pragma once

#include <string>
#include <string_view>

namespace fv::link {

// `frame` as it may be shown: the request itself (isRequest) or a reply to `request`. A write of
// the password register hides its value in the request and the echo, a read hides the values of
// its reply. Every other frame comes back unchanged.
std::string MaskPassword(std::string frame, std::string_view request, bool isRequest);

}  // namespace fv::link
