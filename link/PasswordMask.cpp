/*
 * Hides password digits in a frame before it is shown: the request's fixed hex fields give the
 * function, first register and count, and when the frame carries the password register everything
 * from its data onward, except CR and LF, becomes '*'.
 */
#include "link/PasswordMask.h"

#include "link/Frame.h"
#include "link/RegisterMap.h"

namespace fv::link {

namespace {
void MaskFrom(std::string& frame, size_t from)
{
  for (size_t i = from; i < frame.size(); ++i)
    if (frame[i] != '\r' && frame[i] != '\n') frame[i] = '*';
}
}  // namespace

std::string MaskPassword(std::string frame, std::string_view request, bool isRequest)
{
  // ':' station(2) function(2) register(4) count or value(4)
  if (request.size() < 13) return frame;
  const auto function = ParseHex(request.substr(3, 2));
  const auto first = ParseHex(request.substr(5, 4));
  const auto count = ParseHex(request.substr(9, 4));
  if (!function || !first || !count) return frame;
  // For example, first 150 with count 5 spans registers 150..154, which covers 152.
  const bool covers = *first <= reg::Password && reg::Password < *first + *count;
  if (*function == 0x06 && *first == reg::Password) MaskFrom(frame, 9);
  else if (*function == 0x10 && covers && isRequest) MaskFrom(frame, 13);
  else if (*function == 0x03 && covers && !isRequest) MaskFrom(frame, 7);
  return frame;
}

}  // namespace fv::link
