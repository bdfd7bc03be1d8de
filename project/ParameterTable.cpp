// Parameter catalogue data, default computation and value formatting.
#include "project/ParameterTable.h"

#include <cstdio>

#include "project/ModelCatalogue.h"

namespace fv {

namespace {
using Source = DefaultSource;

// Each row holds group, index, range text, Min, Max, decimals, default source, default text, then
// the 50 Hz and 60 Hz defaults. Values are stored scaled by ten to the row's decimals: 3-02 shows
// "10.0" and stores 100 with 1 decimal. Rows are kept in group-then-index order because the row
// number becomes the description id (8007 + row). Read-only rows have a null range text and Min ==
// Max == 0, so no limit is tested. Model and Horsepower rows leave the default text empty because
// ComputeDefault builds it.
constexpr std::array<ParameterRowInfo, kUsedRowCount> kRows{{
    {0, 0, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 0-00
    {0, 1, nullptr, 0, 0, 1, Source::Model, "", 0, 0},  // 0-01
    {0, 2, nullptr, 0, 0, 1, Source::Model, "", 0, 0},  // 0-02
    {0, 3, nullptr, 0, 0, 1, Source::Model, "", 0, 0},  // 0-03
    {0, 4, nullptr, 0, 65535, 2, Source::Model, "", 0, 0},  // 0-04
    {0, 5, nullptr, 0, 0, 1, Source::Frequency, "50/60.0", 500, 600},  // 0-05
    {0, 6, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 0-06
    {0, 7, "170.0~528.0", 1700, 5280, 1, Source::Model, "", 0, 0},  // 0-07
    {0, 8, "0~4", 0, 4, 0, Source::Fixed, "0", 0, 0},  // 0-08
    {1, 0, "0~3", 0, 3, 0, Source::Fixed, "0", 0, 0},  // 1-00
    {1, 1, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 1-01
    {1, 2, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 1-02
    {1, 3, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 1-03
    {1, 4, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 1-04
    {1, 5, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 1-05
    {1, 6, "0~5", 0, 5, 0, Source::Fixed, "0", 0, 0},  // 1-06
    {1, 7, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 1-07
    {2, 0, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 2-00
    {2, 1, "0.0~2.0", 0, 20, 1, Source::Fixed, "0.5", 5, 5},  // 2-01
    {2, 2, "0.0~800.0", 0, 8000, 1, Source::Fixed, "0.0", 0, 0},  // 2-02
    {2, 3, "0~10", 0, 10, 0, Source::Fixed, "0", 0, 0},  // 2-03
    {2, 4, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 2-04
    {2, 5, "0~1", 0, 1, 0, Source::Fixed, "1", 1, 1},  // 2-05
    {2, 6, "0.0~300.0", 0, 3000, 1, Source::Fixed, "0.0", 0, 0},  // 2-06
    {2, 7, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 2-07
    {2, 8, "0.0~25.0", 0, 250, 1, Source::Fixed, "0.0", 0, 0},  // 2-08
    {3, 0, "0.01~650.00", 1, 65000, 2, Source::Frequency, "50/60.00", 5000, 6000},  // 3-00
    {3, 1, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 3-01
    {3, 2, "0.1~3600.0", 1, 36000, 1, Source::Fixed, "10.0", 100, 100},  // 3-02
    {3, 3, "0.1~3600.0", 1, 36000, 1, Source::Fixed, "10.0", 100, 100},  // 3-03
    {3, 4, "0.0~4.0", 0, 40, 1, Source::Fixed, "0.2", 2, 2},  // 3-04
    {3, 5, "0.0~4.0", 0, 40, 1, Source::Fixed, "0.2", 2, 2},  // 3-05
    {3, 6, "0.1~3600.0", 1, 36000, 1, Source::Fixed, "10.0", 100, 100},  // 3-06
    {3, 7, "0.1~3600.0", 1, 36000, 1, Source::Fixed, "10.0", 100, 100},  // 3-07
    {3, 8, "0.1~25.5", 1, 255, 1, Source::Fixed, "0.5", 5, 5},  // 3-08
    {3, 9, "0.1~25.5", 1, 255, 1, Source::Fixed, "0.5", 5, 5},  // 3-09
    {3, 10, "0.10~10.00", 10, 1000, 2, Source::Fixed, "1.00", 100, 100},  // 3-10
    {3, 11, "0.0~20.0", 0, 200, 1, Source::Fixed, "5.0", 50, 50},  // 3-11
    {3, 12, "0.0~25.5", 0, 255, 1, Source::Fixed, "0.5", 5, 5},  // 3-12
    {3, 13, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 3-13
    {3, 14, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 3-14
    {3, 15, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 3-15
    {3, 16, "0.00~30.00", 0, 3000, 2, Source::Fixed, "0.00", 0, 0},  // 3-16
    {3, 17, "0~3", 0, 3, 0, Source::Fixed, "0", 0, 0},  // 3-17
    {3, 18, "0~3", 0, 3, 0, Source::Fixed, "0", 0, 0},  // 3-18
    {3, 19, "0~3", 0, 3, 0, Source::Fixed, "0", 0, 0},  // 3-19
    {3, 20, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 3-20
    {3, 21, "0~100", 0, 100, 0, Source::Fixed, "80", 80, 80},  // 3-21
    {3, 22, "2~16", 2, 16, 0, Source::Fixed, "10", 10, 10},  // 3-22
    {3, 23, "5.00~100.00", 500, 10000, 2, Source::Fixed, "20.00", 2000, 2000},  // 3-23
    {3, 24, "0.1~20.0", 1, 200, 1, Source::Fixed, "10.0", 100, 100},  // 3-24
    {3, 25, "0.0~50.0", 0, 500, 1, Source::Fixed, "0.0", 0, 0},  // 3-25
    {3, 26, "0.5~60.0", 5, 600, 1, Source::Fixed, "10.0", 100, 100},  // 3-26
    {3, 27, "0.5~60.0", 5, 600, 1, Source::Fixed, "10.0", 100, 100},  // 3-27
    {3, 28, "0.0~20.0", 0, 200, 1, Source::Fixed, "10.0", 100, 100},  // 3-28
    {3, 29, "0.0~20.0", 0, 200, 1, Source::Fixed, "10.0", 100, 100},  // 3-29
    {4, 0, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 4-00
    {4, 1, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 4-01
    {4, 2, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 4-02
    {4, 3, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 4-03
    {4, 4, "0~9999", 0, 9999, 0, Source::Fixed, "1800", 1800, 1800},  // 4-04
    {4, 5, "0~4", 0, 4, 0, Source::Fixed, "0", 0, 0},  // 4-05
    {4, 6, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 4-06
    {5, 0, "0~29", 0, 29, 0, Source::Fixed, "0", 0, 0},  // 5-00
    {5, 1, "0~29", 0, 29, 0, Source::Fixed, "1", 1, 1},  // 5-01
    {5, 2, "0~29", 0, 29, 0, Source::Fixed, "2", 2, 2},  // 5-02
    {5, 3, "0~29", 0, 29, 0, Source::Fixed, "3", 3, 3},  // 5-03
    {5, 4, "0~29", 0, 29, 0, Source::Fixed, "4", 4, 4},  // 5-04
    {5, 5, "0~29", 0, 29, 0, Source::Fixed, "18", 18, 18},  // 5-05
    {5, 6, "0~29", 0, 29, 0, Source::Fixed, "23", 23, 23},  // 5-06
    {5, 7, "1~100", 1, 100, 0, Source::Fixed, "5", 5, 5},  // 5-07
    {5, 8, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 5-08
    {5, 9, "0.00~5.00", 0, 500, 2, Source::Fixed, "0.00", 0, 0},  // 5-09
    {5, 10, "0.001~9.999", 1, 9999, 3, Source::Fixed, "1.000", 1000, 1000},  // 5-10
    {5, 11, "0~4", 0, 4, 0, Source::Fixed, "0", 0, 0},  // 5-11
    {6, 0, "0.00~650.00", 0, 65000, 2, Source::Fixed, "5.00", 500, 500},  // 6-00
    {6, 1, "0.00~650.00", 0, 65000, 2, Source::Fixed, "2.00", 200, 200},  // 6-01
    {6, 2, "0.00~650.00", 0, 65000, 2, Source::Fixed, "5.00", 500, 500},  // 6-02
    {6, 3, "0.00~650.00", 0, 65000, 2, Source::Fixed, "10.00", 1000, 1000},  // 6-03
    {6, 4, "0.00~650.00", 0, 65000, 2, Source::Fixed, "20.00", 2000, 2000},  // 6-04
    {6, 5, "0.00~650.00", 0, 65000, 2, Source::Fixed, "30.00", 3000, 3000},  // 6-05
    {6, 6, "0.00~650.00", 0, 65000, 2, Source::Fixed, "40.00", 4000, 4000},  // 6-06
    {6, 7, "0.00~650.00", 0, 65000, 2, Source::Fixed, "50.00", 5000, 5000},  // 6-07
    {6, 8, "0.00~650.00", 0, 65000, 2, Source::Fixed, "60.00", 6000, 6000},  // 6-08
    {7, 0, "0~200", 0, 200, 0, Source::Fixed, "100", 100, 100},  // 7-00
    {7, 1, "0~100", 0, 100, 0, Source::Fixed, "0", 0, 0},  // 7-01
    {7, 2, "0:+, 1:-", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 7-02
    {7, 3, "0:+, 1:-", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 7-03
    {7, 4, "1~100", 1, 100, 0, Source::Fixed, "50", 50, 50},  // 7-04
    {7, 5, "0~200", 0, 200, 0, Source::Fixed, "100", 100, 100},  // 7-05
    {8, 0, "0~5", 0, 5, 0, Source::Fixed, "0", 0, 0},  // 8-00
    {8, 1, "0~200", 0, 200, 0, Source::Fixed, "100", 100, 100},  // 8-01
    {8, 2, "0~15", 0, 15, 0, Source::Fixed, "6", 6, 6},  // 8-02
    {8, 3, "0~15", 0, 15, 0, Source::Fixed, "0", 0, 0},  // 8-03
    {8, 4, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 8-04
    {8, 5, "0.00~30.00", 0, 3000, 2, Source::Fixed, "2.00", 200, 200},  // 8-05
    {9, 0, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-00
    {9, 1, "50~300", 50, 300, 0, Source::Fixed, "200", 200, 200},  // 9-01
    {9, 2, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-02
    {9, 3, "50~300", 50, 300, 0, Source::Fixed, "200", 200, 200},  // 9-03
    {9, 4, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-04
    {9, 5, "50~300", 50, 300, 0, Source::Fixed, "200", 200, 200},  // 9-05
    {9, 6, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-06
    {9, 7, "0.1~3600.0", 1, 36000, 1, Source::Fixed, "3.0", 30, 30},  // 9-07
    {9, 8, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-08
    {9, 9, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-09
    {9, 10, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-10
    {9, 11, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-11
    {9, 12, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 9-12
    {9, 13, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 9-13
    {9, 14, "30~200", 30, 200, 0, Source::Fixed, "160", 160, 160},  // 9-14
    {9, 15, "0.0~25.0", 0, 250, 1, Source::Fixed, "0.1", 1, 1},  // 9-15
    {10, 0, "0~18", 0, 18, 0, Source::Frequency, "0/9", 0, 9},  // 10-00
    {10, 1, "0.0~30.0", 0, 300, 1, Source::Fixed, "0.0", 0, 0},  // 10-01
    {10, 2, nullptr, 0, 0, 1, Source::Model, "", 0, 0},  // 10-02
    {10, 3, "0.0~100.0", 0, 1000, 1, Source::Fixed, "0.0", 0, 0},  // 10-03
    {10, 4, "50.00~650.00", 5000, 65000, 2, Source::Frequency, "50/60.00", 5000, 6000},  // 10-04
    {10, 5, "0.0~100.0", 0, 1000, 1, Source::Fixed, "100.0", 1000, 1000},  // 10-05
    {10, 6, "0.10~650.00", 10, 65000, 2, Source::Frequency, "25/30.00", 2500, 3000},  // 10-06
    {10, 7, "0.0~100.0", 0, 1000, 1, Source::Fixed, "50.0", 500, 500},  // 10-07
    {10, 8, "0.10~650.00", 10, 65000, 2, Source::Frequency, "0.5/0.60", 50, 60},  // 10-08
    {10, 9, "0.0~100.0", 0, 1000, 1, Source::Fixed, "1.0", 10, 10},  // 10-09
    {11, 0, "0~8", 0, 8, 0, Source::Fixed, "0", 0, 0},  // 11-00
    {11, 1, "0.00~10.00", 0, 1000, 2, Source::Fixed, "1.00", 100, 100},  // 11-01
    {11, 2, "0.0~10.0", 0, 100, 1, Source::Fixed, "1.0", 10, 10},  // 11-02
    {11, 3, "0.0~100.0", 0, 1000, 1, Source::Fixed, "10.0", 100, 100},  // 11-03
    {11, 4, "0.00~10.00", 0, 1000, 2, Source::Fixed, "0.00", 0, 0},  // 11-04
    {11, 5, "0:+, 1:-", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 11-05
    {11, 6, "0~109", 0, 109, 0, Source::Fixed, "0", 0, 0},  // 11-06
    {11, 7, "0.0~2.5", 0, 25, 1, Source::Fixed, "0.0", 0, 0},  // 11-07
    {12, 0, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 12-00
    {12, 1, "0~100", 0, 100, 0, Source::Fixed, "0", 0, 0},  // 12-01
    {12, 2, "0.0~25.5", 0, 255, 1, Source::Fixed, "1.0", 10, 10},  // 12-02
    {12, 3, "0~109", 0, 109, 0, Source::Fixed, "100", 100, 100},  // 12-03
    {12, 4, "0~30", 0, 30, 0, Source::Fixed, "0", 0, 0},  // 12-04
    {12, 5, "0~100", 0, 100, 0, Source::Fixed, "0", 0, 0},  // 12-05
    {12, 6, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 12-06
    {12, 7, "0.00~650.00", 0, 65000, 2, Source::Fixed, "0.00", 0, 0},  // 12-07
    {12, 8, "0.0~25.5", 0, 255, 1, Source::Fixed, "0.0", 0, 0},  // 12-08
    {13, 0, "1~254", 1, 254, 0, Source::Fixed, "1", 1, 1},  // 13-00
    {13, 1, "0~3", 0, 3, 0, Source::Fixed, "3", 3, 3},  // 13-01
    {13, 2, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 13-02
    {13, 3, "0~2", 0, 2, 0, Source::Fixed, "0", 0, 0},  // 13-03
    {13, 4, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 13-04
    {14, 0, nullptr, 0, 0, 0, Source::Model, "", 0, 0},  // 14-00
    {14, 1, nullptr, 0, 0, 0, Source::Model, "", 0, 0},  // 14-01
    {14, 2, nullptr, 0, 0, 0, Source::Fixed, "800", 800, 800},  // 14-02
    {14, 3, nullptr, 0, 0, 0, Source::Model, "", 0, 0},  // 14-03
    {14, 4, nullptr, 0, 0, 0, Source::Fixed, "205", 205, 205},  // 14-04
    {15, 0, nullptr, 0, 0, 0, Source::Horsepower, "", 0, 0},  // 15-00
    {15, 1, nullptr, 0, 0, 2, Source::Fixed, "x.xx", 0, 0},  // 15-01
    {15, 2, nullptr, 0, 0, 0, Source::Fixed, "        ", 0, 0},  // 15-02
    {15, 3, "0~9999", 0, 9999, 0, Source::Fixed, "        ", 0, 0},  // 15-03
    {15, 4, "0~27", 0, 27, 0, Source::Fixed, "        ", 0, 0},  // 15-04
    {15, 5, "0~1", 0, 1, 0, Source::Fixed, "0", 0, 0},  // 15-05
    {15, 6, "0,1110-1112", 0, 1112, 0, Source::Fixed, "0", 0, 0},  // 15-06
}};

// Model-dependent defaults, scaled: 0-02, 0-03, 10-02 one decimal, 0-04 (60 Hz) two decimals.
struct ModelDefaults {
    // Key matched by FindModelDefaults. The trailing row comments follow the model-list order, but
    // lookup goes by this code, so the order is not relied on.
    int Code;
    std::int32_t RatedCurrent;   // 0-02
    std::int32_t RatedPower;     // 0-03
    std::int32_t RatedSpeed60;   // 0-04 on the 60 Hz basis
    std::int32_t NoLoadCurrent;  // 10-02
    std::int32_t StatorResistance;  // 14-00
    std::int32_t RotorResistance;   // 14-01
    std::int32_t MagnetizingCurrent;  // 14-03
};

// The values use the same scaling as the parameter rows they feed. For example, RatedCurrent 19
// becomes 0-02 with 1 decimal, "1.9".
constexpr std::array<ModelDefaults, kModelCount> kModelDefaults{{
    {1205, 19, 4, 1710, 10, 200, 200, 7200},  // 0 ZUTHA*200040
    {201, 34, 8, 1680, 17, 380, 300, 7200},  // 1 ZUTHA*200075
    {202, 61, 15, 1720, 31, 300, 280, 7200},  // 2 ZUTH**200150
    {203, 87, 22, 1735, 44, 280, 240, 4100},  // 3 ZUTHB*200220
    {205, 135, 37, 1745, 68, 260, 200, 4100},  // 4 ZUTHB3200370
    {208, 200, 55, 1750, 100, 240, 160, 4100},  // 5 ZUTHC3200550
    {210, 260, 75, 1750, 130, 220, 150, 4100},  // 6 ZUTHC3200750
    {215, 370, 22, 1735, 44, 280, 240, 4100},  // 7 ZUTHD3201100
    {220, 500, 150, 1760, 250, 180, 130, 4100},  // 8 ZUTHD3201500
    {225, 630, 185, 1760, 400, 180, 130, 4100},  // 9 ZUTHD3201850
    {230, 730, 225, 1765, 480, 180, 130, 4100},  // 10 ZUTHE3202200
    {240, 980, 300, 1760, 650, 180, 130, 4100},  // 11 ZUTHE3203000
    {401, 16, 8, 1680, 8, 380, 300, 7200},  // 12 ZUTHA3400075
    {402, 30, 15, 1715, 15, 300, 280, 7200},  // 13 ZUTHA3400150
    {403, 43, 22, 1735, 22, 280, 240, 4100},  // 14 ZUTHB3400220
    {405, 68, 37, 1745, 34, 260, 200, 4100},  // 15 ZUTHB3400370
    {408, 100, 55, 1750, 50, 240, 160, 4100},  // 16 ZUTHC3400550
    {410, 125, 75, 1750, 63, 220, 150, 4100},  // 17 ZUTHC3400750
    {415, 183, 110, 1760, 92, 300, 140, 4100},  // 18 ZUTHC3401100
    {420, 250, 110, 1760, 125, 180, 130, 4100},  // 19 ZUTHD3401500
    {425, 360, 185, 1765, 125, 180, 130, 4100},  // 20 ZUTHD3401850
    {430, 365, 220, 1760, 240, 180, 130, 4100},  // 21 ZUTHD3402200
    {440, 490, 300, 1760, 240, 180, 130, 4100},  // 22 ZUTHE3403000
    {450, 720, 370, 1760, 360, 180, 130, 4100},  // 23 ZUTHE3403700
    {460, 730, 450, 1760, 360, 180, 130, 4100},  // 24 ZUTHF3404500
    {475, 1080, 550, 1775, 540, 180, 130, 4100},  // 25 ZUTHF3405500
}};

// A null result makes ComputeDefault give 8 blanks and 0 for every model row except 0-04 on the 50
// Hz basis and 0-07, which are decided earlier.
const ModelDefaults* FindModelDefaults(int code)
{
    for (const auto& m : kModelDefaults)
        if (m.Code == code) return &m;
    return nullptr;
}

// The inverse of kRows, mapping group and slot to a row number, built during constant evaluation.
// An int16_t easily holds the 156 row numbers.
struct SlotIndex {
    std::array<std::array<std::int16_t, kSlotsPerGroup>, kGroupCount> Row{};
    constexpr SlotIndex()
    {
        // Every slot starts as -1, so slots with no parameter read as unused. If two rows named
        // the same slot, the later one would win.
        for (auto& g : Row)
            for (auto& r : g) r = -1;
        for (int i = 0; i < kUsedRowCount; ++i) Row[kRows[i].Group][kRows[i].Index] = std::int16_t(i);
    }
};
// Being constexpr, the map exists before any code runs, with no initialisation-order concerns.
constexpr SlotIndex kSlotIndex{};

// One inclusive range of codes (group x 100 + index) sharing an edit-kind byte.
struct EditKindRange {
    int First;
    int Last;
    std::uint8_t Kind;
};
// EditKindOfCode scans this list in order and takes the first range containing the code. Codes
// covered by no range get kind 1.
constexpr EditKindRange kEditKinds[] = {
    {0, 0, 133}, {1505, 1505, 133},
    {1, 3, 137}, {5, 5, 137}, {7, 7, 137},
    {4, 4, 141}, {1501, 1501, 141},
    {6, 6, 5}, {8, 8, 5}, {100, 107, 5}, {200, 200, 5}, {204, 205, 5}, {207, 207, 5},
    {317, 320, 5}, {500, 506, 5}, {508, 508, 5}, {802, 803, 5}, {900, 900, 5}, {902, 902, 5},
    {904, 904, 5}, {906, 906, 5}, {908, 913, 5}, {1000, 1000, 5}, {1100, 1100, 5},
    {1200, 1200, 5}, {1204, 1204, 5}, {1506, 1506, 5},
    {201, 202, 9}, {206, 206, 9}, {208, 208, 9}, {304, 305, 9}, {311, 312, 9}, {324, 329, 9},
    {907, 907, 9}, {915, 915, 9}, {1002, 1002, 9}, {1005, 1005, 9}, {1007, 1007, 9},
    {1009, 1009, 9}, {1202, 1202, 9}, {1208, 1208, 9},
    {300, 301, 13}, {310, 310, 13}, {323, 323, 13}, {509, 509, 13}, {1004, 1004, 13},
    {1006, 1006, 13}, {1008, 1008, 13}, {1207, 1207, 13},
    {302, 303, 25}, {306, 309, 25}, {1001, 1001, 25}, {1003, 1003, 25}, {1102, 1103, 25},
    {1107, 1107, 25},
    {313, 316, 29}, {600, 608, 29}, {804, 805, 29}, {1101, 1101, 29}, {1104, 1104, 29},
    {400, 403, 21}, {405, 406, 21}, {702, 703, 21}, {800, 800, 21}, {1105, 1105, 21},
    {404, 404, 17}, {700, 701, 17}, {705, 705, 17}, {801, 801, 17}, {1106, 1106, 17},
    {1203, 1203, 17},
    {510, 510, 37},
    {1300, 1300, 193},
    {1301, 1304, 197},
    {1400, 1404, 129}, {1502, 1504, 129},
    {1500, 1500, 199},
};

// Any code from 241 to 400 or above 475 is in neither class, which makes the 0-01 default 0.
bool Is200VoltCode(int code) { return code == 1205 || (code >= 201 && code <= 240); }
bool Is400VoltCode(int code) { return code >= 401 && code <= 475; }

// Pads to the 8-character setting width. Longer text is kept whole, not cut.
std::string Padded(std::string text) { return PadRight(std::move(text), kSettingTextWidth); }

} // namespace

const std::array<ParameterRowInfo, kUsedRowCount>& ParameterRows() { return kRows; }

int RowOfSlot(int group, int index)
{
    // Rejects slots outside the group and slot grid before indexing, so both out-of-grid and
    // unused slots give -1.
    if (group < 0 || group >= kGroupCount || index < 0 || index >= kSlotsPerGroup) return -1;
    return kSlotIndex.Row[group][index];
}

const ParameterRowInfo* FindParameter(int code)
{
    if (code < 0) return nullptr;
    // Splits the code into group and slot: 311 gives group 3, slot 11, the row of 3-11.
    const int row = RowOfSlot(code / 100, code % 100);
    return row < 0 ? nullptr : &kRows[row];
}

ParameterLimits LimitsOfCode(int code)
{
    const ParameterRowInfo* s = FindParameter(code);
    // Both unknown codes and read-only rows end up with Min == Max, which the header defines as
    // "no limit tested".
    return s ? ParameterLimits{s->Min, s->Max} : ParameterLimits{0, 0};
}

int DecimalsOfCode(int code)
{
    const ParameterRowInfo* s = FindParameter(code);
    return s ? s->Decimals : 0;
}

std::uint8_t EditKindOfCode(int code)
{
    for (const auto& r : kEditKinds)
        if (code >= r.First && code <= r.Last) return r.Kind;
    // Kind 1 for any code no range covers.
    return 1;
}

bool EditKindFourDigits(std::uint8_t kind) { return (kind & 0x02) != 0; }

int EditKindDecimals(std::uint8_t kind)
{
    // Bits 2-3 choose the decimals. For kind 37, (37 >> 2) & 3 is 1 and bit 0x20 is set, so the
    // result is 3. For kind 133 the field is also 1, but 0x20 is clear, so the result is 0.
    switch ((kind >> 2) & 0x03) {
    case 1: return (kind & 0x20) ? 3 : 0;
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

std::string CodeText(int group, int index)
{
    char text[16];
    // Groups below 10 get a leading blank and the slot is always two digits, so every code text is
    // 5 characters wide: " 3-11", "15-00".
    std::snprintf(text, sizeof text, group < 10 ? " %d-%02d" : "%d-%02d", group, index);
    return text;
}

std::string RangeTextOf(const ParameterRowInfo& info)
{
    // Read-only rows get the fixed dash text. Other rows are blank-padded to 14 characters but
    // never shortened.
    return info.RangeText ? PadRight(info.RangeText, kRangeTextWidth) : std::string(kReadOnlyRangeText);
}

std::string PadRight(std::string text, std::size_t width)
{
    // Text already at or past the width is returned unchanged.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string FormatScaledValue(std::int32_t value, int decimals)
{
    // Widening to long long lets the most negative int32 be negated without overflow.
    long long v = value;
    const bool negative = v < 0;
    if (negative) v = -v;
    char text[32];
    // Capping at 4 keeps the scale at 10000 at most.
    if (decimals > 4) decimals = 4;  // no row has more than 3
    if (decimals <= 0) {
        std::snprintf(text, sizeof text, "%s%lld", negative ? "-" : "", v);
    } else {
        long long scale = 1;
        // The scale is 10 to the power of decimals. The %0*lld pads the fraction to that many
        // digits: -7 with 1 decimal gives "-0.7", and 5 with 2 gives "0.05".
        for (int i = 0; i < decimals; ++i) scale *= 10;
        std::snprintf(text, sizeof text, "%s%lld.%0*lld", negative ? "-" : "", v / scale, decimals,
                      v % scale);
    }
    return text;
}

std::string FormatSettingText(int group, int index, std::int32_t value, bool stationLinked)
{
    // Group 15 has its own rules. 15-00 is shown as four zero-padded digits plus four blanks, so
    // 205 gives "0205    ". 15-01 to 15-04 are 8 blanks unless stationLinked. 15-05 and 15-06 fall
    // through to the normal path.
    if (group == 15) {
        char text[32];
        if (index == 0) {
            std::snprintf(text, sizeof text, "%04d    ", static_cast<int>(value));
            return text;
        }
        if (index >= 1 && index <= 4 && !stationLinked) return std::string(kSettingTextWidth, ' ');
    }
    const int row = RowOfSlot(group, index);
    // A slot with no row is formatted as an integer.
    const int decimals = row < 0 ? 0 : kRows[row].Decimals;
    return Padded(FormatScaledValue(value, decimals));
}

std::string FormatCompareText(int group, int index, std::int32_t value)
{
    // In a comparison, only 15-01 at zero is blanked. Every other value, linked or not, is
    // formatted with its row's decimals.
    if (group == 15 && index == 1 && value == 0) return std::string(kSettingTextWidth, ' ');
    const int row = RowOfSlot(group, index);
    const int decimals = row < 0 ? 0 : kRows[row].Decimals;
    return Padded(FormatScaledValue(value, decimals));
}

DefaultOfRow ComputeDefault(const ParameterRowInfo& info, int code, bool base50Hz)
{
    // Fixed rows use Default50, because in Fixed rows both stored defaults are the same. Frequency
    // rows show the combined text (for example "50/60.0") on either basis but take the value for
    // the current basis. Horsepower makes the model code its own default, formatted like the 15-00
    // setting.
    switch (info.Source) {
    case Source::Fixed:
        return {Padded(info.DefaultText), info.Default50};
    case Source::Frequency:
        return {Padded(info.DefaultText), base50Hz ? info.Default50 : info.Default60};
    case Source::Horsepower: {
        char text[32];
        std::snprintf(text, sizeof text, "%04d    ", code);
        return {text, code};
    }
    case Source::Model:
        break;
    }
    // Only Model rows reach this point. They are told apart by their code.
    const int c = info.Code();
    if (c == 7) {
        // Decided by the voltage class digit alone (1205 counts as 205).
        const int v = (code > 1000 ? code - 1000 : code) > 399 ? 4400 : 2200;
        return {Padded(FormatScaledValue(v, 1)), v};
    }
    // On the 50 Hz basis, 0-04 shows the fixed pair text with value 1400, whatever the model,
    // known or not.
    if (c == 4 && base50Hz) return {"14/17.00", 1400};
    const ModelDefaults* m = FindModelDefaults(code);
    // An unknown model leaves every remaining model row with 8 blanks and value 0.
    if (!m) return {std::string(kSettingTextWidth, ' '), 0};
    std::int32_t v = 0;
    switch (c) {
    // 0-01 comes from the voltage class of the code, not from the table row.
    case 1: v = Is400VoltCode(code) ? 4400 : Is200VoltCode(code) ? 2200 : 0; break;
    case 2: v = m->RatedCurrent; break;
    case 3: v = m->RatedPower; break;
    // On the 60 Hz basis, 0-04 shows "14/" followed by the model's speed with 2 decimals: 1710
    // gives "14/17.10" (exactly 8 characters) and value 1710.
    case 4: return {Padded("14/" + FormatScaledValue(m->RatedSpeed60, 2)), m->RatedSpeed60};
    case 1002: v = m->NoLoadCurrent; break;
    case 1400: v = m->StatorResistance; break;
    case 1401: v = m->RotorResistance; break;
    case 1403: v = m->MagnetizingCurrent; break;
    // A Model row not listed here would get value 0.
    default: break;
    }
    // The row's own decimals scale the value: 0-02 has 1 decimal, so 19 shows as "1.9", while
    // 14-00 has 0, so 200 shows as "200".
    return {Padded(FormatScaledValue(v, info.Decimals)), v};
}

void LoadParameterCatalogue(ProjectData& project)
{
    // Only used slots are written. Each one's description id is 8007 plus its row number, which is
    // why kRows must stay in table order.
    for (int row = 0; row < kUsedRowCount; ++row) {
        const ParameterRowInfo& s = kRows[row];
        ParameterRecord& r = project.ParameterTable[s.Group][s.Index];
        r.DescriptionId = kFirstDescriptionId + row;
        AssignText(r.Code, CodeText(s.Group, s.Index), kCodeTextLength);
        AssignText(r.Range, RangeTextOf(s), kRangeTextLength);
    }
}

void ApplyDefaults(ProjectData& project, bool keepSettings)
{
    // Defaults follow the project's HorsepowerCode and Base50Hz as they are at the time of the
    // call. They must be set before this runs.
    for (const ParameterRowInfo& s : kRows) {
        ParameterRecord& r = project.ParameterTable[s.Group][s.Index];
        DefaultOfRow d = ComputeDefault(s, project.HorsepowerCode, project.Base50Hz);
        AssignText(r.DefaultText, d.Text, kDefaultTextLength);
        r.DefaultValue = d.Value;
        // Without keepSettings, every setting is reset to its freshly computed default.
        if (!keepSettings) r.Setting = d.Value;
    }
    // When settings are kept, 15-00's default is replaced by its current setting rather than the
    // value derived from HorsepowerCode.
    if (keepSettings) SyncHorsepowerDefault(project);
}

void SyncHorsepowerDefault(ProjectData& project)
{
    ParameterRecord& r = project.ParameterTable[15][0];
    char text[32];
    // The same "%04d    " layout as the 15-00 setting text, 8 characters wide.
    std::snprintf(text, sizeof text, "%04d    ", static_cast<int>(r.Setting));
    AssignText(r.DefaultText, text, kDefaultTextLength);
    r.DefaultValue = r.Setting;
}

void FillFullRowList(ParameterRowArray& list, bool shown)
{
    // Clearing first leaves every entry beyond the 156 rows zeroed.
    list = {};
    for (int row = 0; row < kUsedRowCount; ++row)
        list[row] = ParameterRow::Make(shown, kRows[row].Group, kRows[row].Index);
}

} // namespace fv
