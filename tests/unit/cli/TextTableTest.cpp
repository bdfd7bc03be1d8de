// The string table parser on small sources and on the resource library's own table.
#include "app/TextTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fv {
namespace {

// Each line is a decimal id, a tab and quoted text. Comments start with #, even when indented, and
// are skipped along with blank lines. CRLF is accepted, the escapes for newline, tab, backslash
// and quote are decoded, and blanks inside the quotes are kept. Ids() comes back ascending
// whatever the input order.
TEST(TextTable, ReadsIdsTextsAndEscapes) {
  const TextTable t = TextTable::Parse(
      "# comment\n"
      "\n"
      "1010\t\"Error opening file !!\"\r\n"
      "  # indented comment\n"
      "5003\t\"Double Used !!\"\n"
      "1015\t\"a\\nb\\tc\\\\d\\\"e\"\n"
      "42\t\"trailing blanks  \"\n");
  EXPECT_EQ(t.Ids(), (std::vector<int>{42, 1010, 1015, 5003}));
  EXPECT_EQ(t.Text(1010), "Error opening file !!");
  EXPECT_EQ(t.Text(1015), "a\nb\tc\\d\"e");
  EXPECT_EQ(t.Text(42), "trailing blanks  ");
}

// Rejects an unclosed quote, a space in place of the tab, zero and negative ids, an id that is not
// a number, and unquoted text. A final line without a line feed is still read.
TEST(TextTable, IgnoresMalformedLines) {
  const TextTable t = TextTable::Parse(
      "1\t\"unclosed\n"
      "2 \"no tab\"\n"
      "0\t\"zero id\"\n"
      "-4\t\"negative\"\n"
      "x\t\"no number\"\n"
      "3\tno quote\n"
      "7\t\"kept\"");  // last line without a line feed
  EXPECT_EQ(t.Ids(), std::vector<int>{7});
  // An id that was never read: Has is false, Find gives null, and Text gives an empty string.
  EXPECT_FALSE(t.Has(1));
  EXPECT_EQ(t.Find(2), nullptr);
  EXPECT_EQ(t.Text(3), "");
}

// When an id appears twice, the later line wins.
TEST(TextTable, LaterLineReplacesEarlier) {
  const TextTable t = TextTable::Parse("9\t\"old\"\n9\t\"new\"\n");
  EXPECT_EQ(t.Text(9), "new");
}

TEST(TextTable, EmptySourceGivesEmptyTable) {
  EXPECT_TRUE(TextTable::Parse("").Empty());
  EXPECT_TRUE(TextTable::Parse("# only\n\n").Empty());
}

TEST(TextTable, ResourceLibraryTableHoldsTheParameterDescriptions) {
  // FV_SOURCE_DIR names the source tree at build time, so this reads the table that ships and
  // requires every id from 8007 to 8162.
  std::ifstream in(FV_SOURCE_DIR "/resources/fvtexts/strings/strings.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream all;
  all << in.rdbuf();
  const TextTable t = TextTable::Parse(all.str());
  EXPECT_EQ(t.Text(1010), "Error opening file !!");
  EXPECT_EQ(t.Text(8007), "Control Mode");
  EXPECT_EQ(t.Text(8162), "Reset Drive to Factory Settings");
  for (int id = 8007; id <= 8162; ++id) EXPECT_TRUE(t.Has(id)) << id;
}

}  // namespace
}  // namespace fv
