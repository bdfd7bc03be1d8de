// Model list order, code mappings, rated-data ids and the status text.
#include <gtest/gtest.h>

#include "project/ModelCatalogue.h"

namespace fv {
namespace {

// Checks the model catalogue: each position in the model list and its model code convert both
// ways, and an unknown code maps to position 0 and is not a known model. The rated-data text ids
// and the name ids are read by position, and positions outside the list, such as 26 and -1, give
// the same rated id as position 0. The status text names the model for known codes and shows a row
// of x's for an unknown one.
TEST(ModelCatalogueTest, IndexAndCodeMapBothWays)
{
    // Codes in catalogue order; the table's position 0 holds 1205, not the lowest code.
    const int codes[kModelCount] = {1205, 201, 202, 203, 205, 208, 210, 215, 220, 225, 230, 240, 401,
                                    402,  403, 405, 408, 410, 415, 420, 425, 430, 440, 450, 460, 475};
    for (int i = 0; i < kModelCount; ++i) {
        EXPECT_EQ(ModelCodeOfIndex(i), codes[i]);
        EXPECT_EQ(ModelIndexOfCode(codes[i]), i);
    }
    // An unknown code falls back to position 0 instead of a failure value, which is why
    // IsKnownModel is checked separately.
    EXPECT_EQ(ModelIndexOfCode(999), 0);
    EXPECT_FALSE(IsKnownModel(999));
}

TEST(ModelCatalogueTest, RatedTextIds)
{
    const std::pair<int, int> cases[] = {{0, 4015}, {6, 4021}, {7, 4041}, {11, 4045}, {12, 4022},
                                         {18, 4028}, {19, 4046}, {25, 4052}, {26, 4015}, {-1, 4015}};
    // Positions 26 and -1 lie outside the list and give the same id as position 0.
    for (auto [index, id] : cases) EXPECT_EQ(RatedTextIdOfIndex(index), id) << index;
}

TEST(ModelCatalogueTest, NameIdsFollowTheResourceOrder)
{
    EXPECT_EQ(ModelCatalogue()[6].NameId, 4007);
    EXPECT_EQ(ModelCatalogue()[7].NameId, 4029);
    EXPECT_EQ(ModelCatalogue()[12].NameId, 4008);
    EXPECT_EQ(ModelCatalogue()[19].NameId, 4034);
}

TEST(ModelCatalogueTest, StatusText)
{
    EXPECT_EQ(ModelStatusText(1205), "Model: ZUTHA*200040");
    EXPECT_EQ(ModelStatusText(202), "Model: ZUTH**200150");
    EXPECT_EQ(ModelStatusText(475), "Model: ZUTHF3405500");
    EXPECT_EQ(ModelStatusText(7), "Model: xxxxxxxxxxxx");
}

} // namespace
} // namespace fv
