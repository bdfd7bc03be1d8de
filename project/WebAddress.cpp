/*
 * Reports whether the text, after any leading white space, begins with the scheme "http" or
 * "https" and a colon, letters in either case.
 */
#include "project/WebAddress.h"

#include <cctype>
#include <string>

namespace fv {

bool IsWebAddress(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  std::string scheme;
  for (char c : text) {
    if (c == ':') return scheme == "http" || scheme == "https";
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme.size() > 5) return false;
  }
  return false;
}

}  // namespace fv
