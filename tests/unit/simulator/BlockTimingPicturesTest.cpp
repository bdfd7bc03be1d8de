// The timing pictures of the user manual, scan by scan: edge contacts and the pulse coil, every
// timer mode and the two counting modes, each over a sequence long enough to show when the output
// switches, what an interruption does and what a reset does. The expected rows follow the rules
// of the blocks (0.1 s time base: 0.4 s per scan; the first scan of a timer adds nothing); the
// pictures are drawn from the rows the simulator produced, as SVG under FV_SCREENSHOT_DIR, so the
// manual shows what the program does (`manual-pictures` copies them into docs/manual/images).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "project/RunState.h"
#include "simulator/LadderSimulator.h"
#include "tests/unit/ladder/ProgramBuilder.h"
#include "tests/unit/simulator/SimFixture.h"

namespace fv {
namespace {

using test::Rung;
using test::SetBcd;
using test::SetRef;

// One row of a picture: a signal per scan ('0'/'1'), or numbers per scan (a count).
struct Row {
  std::string name;
  std::string levels;           // '0'/'1' per scan; empty for a number row
  std::vector<int> numbers;     // per scan, for a number row
  bool input = false;           // drawn in the input colour
};

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// A timing diagram: one band per row, scans along x with their times below.
std::string TimingSvg(const std::string& title, const std::vector<Row>& rows, int scans) {
  const int left = 170, step = 34, band = 34, top = 30;
  const int width = left + step * scans + 20;
  const int height = top + band * static_cast<int>(rows.size()) + 40;
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
    << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"13\">\n";
  s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  s << "<text x=\"8\" y=\"18\" font-weight=\"bold\">" << XmlEscape(title) << "</text>\n";
  for (int k = 0; k <= scans; ++k) {
    const int x = left + step * k;
    s << "<line x1=\"" << x << "\" y1=\"" << top << "\" x2=\"" << x << "\" y2=\"" << top + band * rows.size()
      << "\" stroke=\"#ddd\"/>\n";
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const int y0 = top + band * static_cast<int>(r);
    const int high = y0 + 7, low = y0 + band - 7;
    s << "<text x=\"8\" y=\"" << y0 + band / 2 + 5 << "\">" << XmlEscape(row.name) << "</text>\n";
    if (row.levels.empty()) {
      for (int k = 0; k < scans && k < static_cast<int>(row.numbers.size()); ++k)
        s << "<text x=\"" << left + step * k + step / 2 << "\" y=\"" << y0 + band / 2 + 5
          << "\" text-anchor=\"middle\" fill=\"#333\">" << row.numbers[k] << "</text>\n";
      continue;
    }
    std::ostringstream path;
    for (int k = 0; k < scans; ++k) {
      const int y = row.levels[static_cast<size_t>(k)] == '1' ? high : low;
      const int x = left + step * k;
      path << (k == 0 ? "M" : " L") << x << " " << y << " L" << x + step << " " << y;
    }
    s << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << (row.input ? "#2a5d9f" : "#1b8a2a")
      << "\" stroke-width=\"2\"/>\n";
  }
  const int axis = top + band * static_cast<int>(rows.size()) + 16;
  s << "<text x=\"8\" y=\"" << axis << "\" fill=\"#555\">scan</text>\n";
  for (int k = 0; k < scans; ++k)
    s << "<text x=\"" << left + step * k + step / 2 << "\" y=\"" << axis << "\" text-anchor=\"middle\" fill=\"#555\">"
      << k + 1 << "</text>\n";
  s << "<text x=\"8\" y=\"" << axis + 18 << "\" fill=\"#555\">time (s)</text>\n";
  for (int k = 0; k <= scans; k += 5) {
    char t[16];
    std::snprintf(t, sizeof t, "%.1f", 0.4 * k);
    s << "<text x=\"" << left + step * k << "\" y=\"" << axis + 18 << "\" text-anchor=\"middle\" fill=\"#555\">" << t
      << "</text>\n";
  }
  s << "</svg>\n";
  return s.str();
}

void SavePicture(const std::string& name, const std::string& svg) {
  const char* dir = std::getenv("FV_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  std::ofstream out(std::filesystem::path(dir) / (name + ".svg"), std::ios::binary);
  out << svg;
}

struct Pictures : test::SimFixture {
  // Sets I1 (and I2) per scan from the strings, scans, and records what `sample` reads after
  // each scan.
  std::string Run(const std::string& i1, const std::string& i2, const std::function<char()>& sample) {
    std::string got;
    for (size_t k = 0; k < i1.size(); ++k) {
      Bit(ElementKind::I, 1) = i1[k] == '1';
      Bit(ElementKind::I, 2) = k < i2.size() && i2[k] == '1';
      Scan();
      got += sample();
    }
    return got;
  }
};

// ---- Edge contacts and the pulse coil -----------------------------------------------------------

TEST_F(Pictures, EdgeContactsAndPulseCoil) {
  Rung(p, 0, "I1", "D-", "--", "M1");
  Rung(p, 1, "I1", "d-", "--", "M2");
  Rung(p, 2, "I1", "--", "--", "Q1", OutputType::Pulse);
  Start();
  const std::string i1 = "0111100011100000";
  std::string m1, m2;
  const std::string q1 = Run(i1, "", [&] {
    m1 += static_cast<char>('0' + Bit(ElementKind::M, 1));
    m2 += static_cast<char>('0' + Bit(ElementKind::M, 2));
    return static_cast<char>('0' + Bit(ElementKind::Q, 1));
  });
  // D: one scan where the power comes (after a scan without it); d: one scan where it goes; the
  // P coil toggles Q1 at every coming of the power.
  EXPECT_EQ(m1, "0100000010000000");
  EXPECT_EQ(m2, "0000010000010000");
  EXPECT_EQ(q1, "0111111100000000");
  SavePicture("timing_edges", TimingSvg("Edge contacts behind I1, and a P coil under I1",
                                        {{"I1 (power in)", i1, {}, true},
                                         {"I1 D -- M1: M1", m1, {}},
                                         {"I1 d -- M2: M2", m2, {}},
                                         {"I1 -- -- P Q1: Q1", q1, {}}},
                                        static_cast<int>(i1.size())));
}

// ---- Timers ------------------------------------------------------------------------------------

struct TimerPicture {
  const char* name;   // picture file
  const char* title;
  int mode;
  int preset1;        // tenths of a second
  int preset2;
  const char* coil;   // I1 per scan
  const char* reset;  // I2 per scan
  const char* expected;
};

void PrintTo(const TimerPicture& c, std::ostream* os) { *os << c.name; }

class TimerPictures : public Pictures, public ::testing::WithParamInterface<TimerPicture> {};

TEST_P(TimerPictures, OutputOverASequence) {
  const TimerPicture& c = GetParam();
  Rung(p, 0, "I1", "--", "--", "T1");
  auto& d = p.TimerTable[1].d;
  d[0] = static_cast<uint8_t>(c.mode << 4);
  SetBcd(&d[1], c.preset1);
  SetBcd(&d[3], c.preset2);
  const bool hasReset = c.mode == 2 || c.mode == 3 || c.mode == 4 || c.mode == 6;
  SetRef(&d[5], hasReset ? "I2" : "  ");
  d[7] = 0x11;
  Start();
  const std::string got = Run(c.coil, c.reset, [&] { return static_cast<char>('0' + Bit(ElementKind::T, 1)); });
  EXPECT_EQ(got, c.expected);
  std::vector<Row> rows{{"I1 (T1 coil)", c.coil, {}, true}};
  std::string reset = c.reset;
  reset.resize(std::strlen(c.coil), '0');
  if (hasReset) rows.push_back({"I2 (reset input)", reset, {}, true});
  rows.push_back({"T1", got, {}});
  SavePicture(c.name, TimingSvg(c.title, rows, static_cast<int>(got.size())));
}

const TimerPicture kTimerPictures[] = {
    // Preset 1.2 s: on at the fourth scan of the coil (0, 0.4, 0.8, 1.2 s); a shorter pulse of
    // the coil starts again from zero.
    {"timing_timer_mode1", "Timer mode 1, on-delay, preset 1.2 s", 1, 12, 0, "1111110011100000", "",
     "0001110000000000"},
    // The time counts on where it stopped; the output stays on when the coil goes off, until
    // the reset input clears it.
    {"timing_timer_mode2", "Timer mode 2, on-delay keeping its time, preset 1.2 s", 2, 12, 0,
     "1100111100000000", "0000000000110000", "0000001111000000"},
    // On with the coil, off 1.2 s after the coil went off; a new coil restarts the delay.
    {"timing_timer_mode3", "Timer mode 3, off-delay, preset 1.2 s", 3, 12, 0, "1110000001000000", "",
     "1111110001111000"},
    // Off while the coil is on, on for 1.2 s after it went off.
    {"timing_timer_mode4", "Timer mode 4, off-delay pulse, preset 1.2 s", 4, 12, 0, "1110000001000000", "",
     "0001110000111000"},
    // On 0.8 s, off 0.8 s, while the coil is on.
    {"timing_timer_mode5", "Timer mode 5, flashing while the coil is on, preset 0.8 s", 5, 8, 0,
     "1111111111000000", "", "1100110011000000"},
    // Started by the coil, the flashing goes on after the coil went off until the reset input.
    {"timing_timer_mode6", "Timer mode 6, flashing until reset, preset 0.8 s", 6, 8, 0, "1100000000000000",
     "0000000000010000", "1100110011000000"},
    // On for preset 1 (0.8 s; one scan more from the second period on), off for preset 2 (0.4 s).
    {"timing_timer_mode7", "Timer mode 7, flashing with on time 0.8 s and off time 0.4 s", 7, 8, 4,
     "1111111111110000", "", "1100111001110000"},
};

INSTANTIATE_TEST_SUITE_P(Manual, TimerPictures, ::testing::ValuesIn(kTimerPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Counters ----------------------------------------------------------------------------------

TEST_F(Pictures, CounterModesOneAndTwo) {
  // C1 counts the rising edges of I1 up to the preset 3 (direction input I3 off), reset I2.
  const std::string i1 = "0101010101000000", i2 = "0000000000000100";
  std::string c1[2];
  std::vector<int> counts[2];
  for (int mode : {1, 2}) {
    LadderProgram fresh;
    p = fresh;
    Rung(p, 0, "I1", "--", "--", "C1");
    auto& d = p.CounterTable[1].d;
    d[0] = static_cast<uint8_t>(mode << 4);
    SetBcd(&d[1], 3);
    SetRef(&d[3], "I3");
    SetRef(&d[5], "I2");
    Start();
    c1[mode - 1] = Run(i1, i2, [&] {
      counts[mode - 1].push_back(sim.counters[1].count);
      return static_cast<char>('0' + Bit(ElementKind::C, 1));
    });
  }
  // Both reach the preset at the third edge; mode 1 stops there, mode 2 counts on; the reset
  // clears both.
  EXPECT_EQ(c1[0], "0000011111111000");
  EXPECT_EQ(c1[1], "0000011111111000");
  EXPECT_EQ(counts[0], (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0}));
  EXPECT_EQ(counts[1], (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 0, 0, 0}));
  SavePicture("timing_counter", TimingSvg("Counter C1 counting up to the preset 3",
                                          {{"I1 (C1 coil)", i1, {}, true},
                                           {"I2 (reset input)", i2, {}, true},
                                           {"C1 (modes 1 and 2)", c1[0], {}},
                                           {"count, mode 1", "", counts[0]},
                                           {"count, mode 2", "", counts[1]}},
                                          static_cast<int>(i1.size())));
}

}  // namespace
}  // namespace fv
