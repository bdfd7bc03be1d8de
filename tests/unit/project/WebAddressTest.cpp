// The About box opens web pages only.
#include <gtest/gtest.h>

#include "project/WebAddress.h"

namespace fv {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsAreWebPages) {
  struct Case {
    const char* text;
    bool web;
  };
  // Leading spaces and an upper-case scheme still count as web pages; a bare host without a
  // scheme, an empty text, other schemes and a longer scheme starting with https do not.
  const Case cases[] = {
      {"https://www.example.com/", true}, {"  http://host/path", true}, {"HTTPS://HOST/", true},
      {"file:///etc/passwd", false},      {"mailto:a@b.c", false},      {"javascript:alert(1)", false},
      {"www.example.com", false},         {"", false},                  {"httpsx://host", false},
  };
  // The text is streamed into the message so a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

}  // namespace
}  // namespace fv
