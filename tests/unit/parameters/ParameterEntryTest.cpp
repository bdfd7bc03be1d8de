// Entry rules of the parameter page: pictures, text to value by edit kind, range messages,
// editable rows and navigation at the ends of the table.
#include <gtest/gtest.h>

#include "parameters/ParameterEntry.h"
#include "parameters/ParameterView.h"
#include "project/ParameterTable.h"

using namespace fv;
using namespace fv::parameters;

namespace {

// These are the three pieces CheckEntry joins into its message. It writes the heading, then the
// code label and code, a blank line, then the range label and range, as in "Over Range
// !!\n\nCode:3-00\n\nRange Value:0.01~650.00".
const RangeTexts kTexts{"Over Range !!\n\n", "Code:", "Range Value:"};

// code is the group times 100 plus the index: 300 is 3-00 and 1506 is 15-06.
struct TextCase {
    const char* name;
    int code;
    const char* text;
    std::int32_t value;
};

class EntryValueTest : public ::testing::TestWithParam<TextCase> {};

// EntryValue scales the text by the decimals of the code's edit kind, so at two decimals "12.3"
// gives 1230. A blank counts as a zero digit, so "1 " at one decimal reads as 10.0 and is stored
// as 100. An integer kind stops at the point.
TEST_P(EntryValueTest, ReadsTheTextWithTheCodesDecimals)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(EntryValue(EditKindOfCode(c.code), c.text), c.value);
}

// The last argument names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntryValueTest,
    ::testing::Values(TextCase{"TwoDecimalsWhole", 300, "12", 1200},
                      TextCase{"TwoDecimalsTrailingPoint", 300, "12.", 1200},
                      TextCase{"TwoDecimalsOneGiven", 300, "12.3", 1230},
                      TextCase{"TwoDecimalsBoth", 300, "650.01", 65001},
                      TextCase{"OneDecimalLeadingPoint", 302, ".5", 5},
                      TextCase{"OneDecimalWhole", 302, "5", 50},
                      TextCase{"ThreeDecimals", 510, "1.234", 1234},
                      TextCase{"ThreeDecimalsShort", 510, ".5", 500},
                      TextCase{"IntegerStopsAtPoint", 100, "12.7", 12},
                      TextCase{"BlanksAreZeros", 302, "1 ", 100},
                      TextCase{"FourDigitCode", 1506, "1110", 1110},
                      TextCase{"Empty", 300, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// EntryText is the unpadded inverse of EntryValue: 50 at one decimal gives "5.0", and 1000 at
// three gives "1.000".
TEST(EntryText, FormatsByKind)
{
    EXPECT_EQ(EntryText(EditKindOfCode(302), 50), "5.0");
    EXPECT_EQ(EntryText(EditKindOfCode(300), 6000), "60.00");
    EXPECT_EQ(EntryText(EditKindOfCode(510), 1000), "1.000");
    EXPECT_EQ(EntryText(EditKindOfCode(100), 7), "7");
}

// FitPicture gives Partial for text that could still become valid, such as empty text. It gives
// Invalid for too many digits on either side of the point or for a letter. Code 300 takes at most
// three whole digits and two decimals, 510 one whole digit, and 203 a whole number.
TEST(Picture, AdmitsExactlyTheListedShapes)
{
    const std::string_view freq = PictureOfCode(300);
    EXPECT_EQ(FitPicture(freq, "650.01"), PictureFit::Complete);
    EXPECT_EQ(FitPicture(freq, ".5"), PictureFit::Complete);
    EXPECT_EQ(FitPicture(freq, "12."), PictureFit::Complete);
    EXPECT_EQ(FitPicture(freq, ""), PictureFit::Partial);
    EXPECT_EQ(FitPicture(freq, "1.234"), PictureFit::Invalid);
    EXPECT_EQ(FitPicture(freq, "1000"), PictureFit::Invalid);
    EXPECT_EQ(FitPicture(freq, "1a"), PictureFit::Invalid);
    EXPECT_EQ(FitPicture(PictureOfCode(510), "1.234"), PictureFit::Complete);
    EXPECT_EQ(FitPicture(PictureOfCode(510), "12"), PictureFit::Invalid);
    EXPECT_EQ(FitPicture(PictureOfCode(203), "99"), PictureFit::Complete);
    EXPECT_EQ(FitPicture(PictureOfCode(203), "1."), PictureFit::Invalid);
    // A code nobody lists takes the four-digit integer picture.
    EXPECT_EQ(PictureOfCode(1506), "####,###,##,#");
    EXPECT_EQ(PictureOfCode(9999), "####,###,##,#");
}

TEST(CheckEntry, OverRangeMessageNamesCodeAndRange)
{
    const auto msg = CheckEntry(300, 65001, kTexts);
    ASSERT_TRUE(msg.has_value());
    EXPECT_EQ(*msg, "Over Range !!\n\nCode:3-00\n\nRange Value:0.01~650.00");
    EXPECT_FALSE(CheckEntry(300, 65000, kTexts).has_value());
    EXPECT_TRUE(CheckEntry(300, 0, kTexts).has_value());
}

// 15-06 accepts only 0, 1110, 1111 and 1112; any other value gets the message listing those four.
TEST(CheckEntry, PasswordModeTakesFourValuesOnly)
{
    for (int v : {0, 1110, 1111, 1112}) EXPECT_FALSE(CheckEntry(1506, v, kTexts).has_value()) << v;
    for (int v : {1, 1109, 1113}) {
        const auto msg = CheckEntry(1506, v, kTexts);
        ASSERT_TRUE(msg.has_value()) << v;
        EXPECT_EQ(*msg, "Over Range !!\n\nCode:15-06\n\nRange Value:0,1110/1111/1112");
    }
}

// A row whose Min equals Max has no limits, so even 99999 passes.
TEST(CheckEntry, RowsWithoutLimitsTakeAnyValue)
{
    const ParameterLimits l = LimitsOfCode(1);
    ASSERT_EQ(l.Min, l.Max);
    EXPECT_FALSE(CheckEntry(1, 99999, kTexts).has_value());
}

// Rows 0 to 4 of groups 13 and 15 stay read-only even when the third argument is true. 15-06 is
// editable only when it is true, while 15-05 and 3-00 are editable when it is false.
TEST(EditableRows, ReadOnlyAndOnlineOnlyRows)
{
    for (int i = 0; i <= 4; ++i) {
        EXPECT_FALSE(IsEditableRow(13, i, true));
        EXPECT_FALSE(IsEditableRow(15, i, true));
    }
    EXPECT_FALSE(IsEditableRow(15, 6, false));
    EXPECT_TRUE(IsEditableRow(15, 6, true));
    EXPECT_TRUE(IsEditableRow(15, 5, false));
    EXPECT_TRUE(IsEditableRow(3, 0, false));
}

// With 10 of 156 rows visible, Top is the first visible row, Cursor the row within the window, and
// Selected their sum. Every move clamps at both ends, so Top never passes 146 and the last row is
// 146 plus 9.
TEST(Navigation, StopsAtBothEnds)
{
    const int R = 10, N = 156;
    Navigation nav;
    nav.LineUp(false);
    EXPECT_EQ(nav.Top, 0);
    EXPECT_EQ(nav.Cursor, 0);
    for (int i = 0; i < 200; ++i) nav.LineDown(R, N, false);
    EXPECT_EQ(nav.Top, N - R);
    EXPECT_EQ(nav.Cursor, R - 1);
    EXPECT_EQ(nav.Selected(), N - 1);
    nav.PageDown(R, N);
    EXPECT_EQ(nav.Selected(), N - 1);
    nav.Cursor = 3;
    // PageUp moves Top back a whole page and keeps the cursor row: 146 becomes 136.
    nav.PageUp(R);
    EXPECT_EQ(nav.Top, N - 2 * R);
    EXPECT_EQ(nav.Cursor, 3);
    // Once Top reaches 0, a further PageUp moves the cursor to the first row.
    for (int i = 0; i < 20; ++i) nav.PageUp(R);
    EXPECT_EQ(nav.Top, 0);
    EXPECT_EQ(nav.Cursor, 0);
}

// In a comparison, LineDown scrolls the window at once and puts the cursor on its last row. Top
// becomes 1 and the cursor 9, so row 10 is selected.
TEST(Navigation, ComparisonLineDownScrollsAndPinsTheCursor)
{
    Navigation nav;
    nav.LineDown(10, 40, true);
    EXPECT_EQ(nav.Top, 1);
    EXPECT_EQ(nav.Cursor, 9);
}

// Thumb takes the row to select and keeps the cursor row where it can: 50 with cursor 4 gives Top
// 46. For 155, Top would have to be 151, beyond 146, so the cursor moves to 9. For 2, Top would
// have to be -2, so Top is 0 and the cursor 2.
TEST(Navigation, ThumbKeepsTheCursorRow)
{
    Navigation nav{0, 4};
    nav.Thumb(50, 10, 156);
    EXPECT_EQ(nav.Top, 46);
    EXPECT_EQ(nav.Cursor, 4);
    nav.Thumb(155, 10, 156);
    EXPECT_EQ(nav.Top, 146);
    EXPECT_EQ(nav.Cursor, 9);
    nav.Thumb(2, 10, 156);
    EXPECT_EQ(nav.Top, 0);
    EXPECT_EQ(nav.Cursor, 2);
}

// With the full row list, the 156 used rows fill slots 0 to 155 in table order. Codes are five
// characters and settings eight, and slot 156 stays empty.
TEST(ViewTexts, ListsRowsInTableOrderWithSettings)
{
    ProjectData project;
    LoadParameterCatalogue(project);
    FillFullRowList(project.ParameterRowList[0], true);
    ApplyDefaults(project, false);
    ViewTexts view;
    BuildViewTexts(project, false, view);
    EXPECT_EQ(view[0].Code, " 0-00");
    EXPECT_EQ(view[155].Code, "15-06");
    EXPECT_EQ(view[155].Setting.size(), 8u);
    EXPECT_TRUE(view[156].Code.empty());
}

} // namespace
