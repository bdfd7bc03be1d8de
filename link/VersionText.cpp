// Version text from the five-digit form of the version register.
#include "link/VersionText.h"

#include <cstdio>

namespace fv::link {

std::string VersionText(int number)
{
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", number);
  // The register is 16-bit, so five digits; take the last ones should it ever be longer.
  const std::string d(digits);
  const std::string five = d.substr(d.size() - 5);
  char text[16];
  if (number < 1000)
    std::snprintf(text, sizeof text, "Ver: %c.%c%c", five[2], five[3], five[4]);
  else if (number < 10000)
    std::snprintf(text, sizeof text, "Ver: %c%c.%c%c", five[1], five[2], five[3], five[4]);
  else
    std::snprintf(text, sizeof text, "Ver: %c%c%c.%c%c", five[0], five[1], five[2], five[3], five[4]);
  return text;
}

}  // namespace fv::link
