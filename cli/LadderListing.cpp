// Lines as "NNN  c . c . c . coil", comment lines as "NNN  # a | b | c | d", then one line per
// function block and one per symbol. Element texts come from the ladder model's own formatter.
#include "cli/LadderListing.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/Csv.h"

namespace fv::cli {

namespace {

std::string OrBlank(std::string text, std::string_view blank) {
  return text.empty() ? std::string(blank) : text;
}

// Block fields are listed as stored, the way the scan reads them; the coil dialog's decoding
// would fold values it cannot show (a time base 0, a mode 0) into its own range.
using BlockData = std::array<uint8_t, kFunctionBlockDataBytes>;

int High(uint8_t b) { return b >> 4; }
int Low(uint8_t b) { return b & 0x0F; }
int Bcd4(const BlockData& d, int i) { return BcdPairToInt(d[i], d[i + 1]); }
std::string Ref(const BlockData& d, int i) { return OrBlank(ElementRefText(&d[i]), ".."); }

char OutputTypeChar(uint8_t typeByte) {
  switch (OutputTypeOfByte(typeByte)) {
    case OutputType::Normal: return '[';
    case OutputType::Set: return '^';
    case OutputType::Reset: return 'v';
    case OutputType::Pulse: return 'P';
    case OutputType::None: break;
  }
  return '?';
}

void WriteProgramLine(const LadderProgram& program, int line, std::ostream& out) {
  const uint8_t* cells = program.Line(line);
  const uint8_t* flags = program.LineFlags(line);
  for (int k = 0; k < 3; ++k) {
    out << OrBlank(ContactText(cells + kContactOffsets[k]), "..") << ' ';
    out << (flags[kLinkOffsets[k]] == kVerticalLinkFlag ? '|' : '.') << ' ';
  }
  const std::string coil = CoilText(cells + kCoilTypeOffset);
  if (coil.empty()) out << "...";
  else out << OutputTypeChar(cells[kCoilTypeOffset]) << coil;
}

void WriteCommentLine(const LineComment& comment, std::ostream& out) {
  out << "# ";
  for (int i = 0; i < kCommentTextsPerLine; ++i) {
    if (i > 0) out << " | ";
    const char* text = comment.text[i];
    out << TrimTrailingBlanks(std::string_view(text, strnlen(text, kCommentTextSize)));
  }
}

void WriteBlocks(const LadderProgram& program, std::ostream& out) {
  for (int n = 1; n <= InfoOf(ElementKind::T).maxNumber; ++n) {
    const BlockData& d = program.TimerTable[n].d;
    out << 'T' << n << " mode=" << High(d[0]) << " base1=" << Low(d[7]) << " base2=" << High(d[7])
        << " preset1=" << Bcd4(d, 1) << " preset2=" << Bcd4(d, 3) << " reset=" << Ref(d, 5) << '\n';
  }
  for (int n = 1; n <= InfoOf(ElementKind::C).maxNumber; ++n) {
    const BlockData& d = program.CounterTable[n].d;
    out << 'C' << n << " mode=" << High(d[0]) << " dir=" << Ref(d, 3) << " reset=" << Ref(d, 5)
        << " preset=" << Bcd4(d, 1) << '\n';
  }
  for (int n = 1; n <= InfoOf(ElementKind::G).maxNumber; ++n) {
    const BlockData& d = program.AnalogCompareTable[n].d;
    out << 'G' << n << " mode=" << High(d[0]) << " quantity=" << Low(d[0]) << " unit=" << Low(d[6])
        << " upper=" << High(d[5]) * 10000 + Bcd4(d, 1) << " lower=" << Low(d[5]) * 10000 + Bcd4(d, 3)
        << '\n';
  }
  for (int n = 1; n <= InfoOf(ElementKind::H).maxNumber; ++n) {
    const BlockData& d = program.EncoderCompareTable[n].d;
    out << 'H' << n << " mode=" << High(d[0]) + 1 << " dir=" << Ref(d, 5) << " reset=" << Ref(d, 7)
        << " a2=" << High(d[9]) * 10000 + Bcd4(d, 1) << " c=" << Low(d[9]) * 10000 + Bcd4(d, 3) << '\n';
  }
  for (int n = 1; n <= InfoOf(ElementKind::F).maxNumber; ++n) {
    const BlockData& d = program.ControlBlockTable[n].d;
    out << 'F' << n << " setsrc=" << High(d[0]) << " segsrc=" << Low(d[0])
        << " acc=" << High(d[13]) * 10000 + Bcd4(d, 1) << " dec=" << Low(d[13]) * 10000 + Bcd4(d, 3)
        << " setfreq=" << High(d[14]) * 10000 + Bcd4(d, 5)
        << " segfreq=" << Low(d[14]) * 10000 + Bcd4(d, 7) << " fwdrev=" << Ref(d, 9)
        << " term=" << Ref(d, 11) << '\n';
  }
}

void WriteSymbols(const LadderProgram& program, std::ostream& out) {
  for (const ElementKindInfo& info : kElementKinds) {
    for (int n = 1; n <= info.maxNumber; ++n) {
      const int slot = SymbolIndexOf(info.kind, n);
      if (slot < 0) continue;
      const char* label = program.Symbols.label[slot];
      const std::size_t length = strnlen(label, kSymbolTextSize);
      if (length == 0) continue;
      out << "SYM " << info.upper << static_cast<char>(CharOfNumber(n)) << ' '
          << std::string_view(label, length) << '\n';
    }
  }
}

}  // namespace

void WriteLadderListing(const LadderProgram& program, std::ostream& out) {
  for (int d = 0; d < program.DisplayLineCount() && d < kMaxDisplayLines; ++d) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d  ", d + 1);
    out << number;
    if (program.IsCommentLine(d)) {
      WriteCommentLine(program.LineComments[static_cast<std::size_t>(d)], out);
    } else {
      const int line = program.ProgramIndexOf(d);
      if (line >= 0 && line < kProgramLines) WriteProgramLine(program, line, out);
    }
    out << '\n';
  }
  out << '\n';
  WriteBlocks(program, out);
  WriteSymbols(program, out);
}

}  // namespace fv::cli
