// Lines as "NNN  c . c . c . coil", comment lines as "NNN  # a | b | c | d", then one line per
// function block and one per symbol. Element texts come from the ladder model's own formatter.
#include "cli/LadderListing.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/Csv.h"
#include "ladder/BlockValues.h"
#include "ladder/FunctionBlockKind.h"

namespace fv::cli {

namespace {

std::string OrBlank(std::string text, std::string_view blank) {
  return text.empty() ? std::string(blank) : text;
}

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

// Block values are listed as stored, the way the scan reads them; the coil dialog would fold
// values it cannot show (a time base 0, a mode 0) into its own range.
void WriteBlocks(const LadderProgram& program, std::ostream& out) {
  for (const FunctionBlockKindInfo& block : kFunctionBlockKinds) {
    for (int n = 1; n <= block.entries; ++n) {
      out << InfoOf(block.kind).upper << n;
      for (const BlockField& f : BlockFieldsOf(DecodeBlockValues(block.kind, (program.*block.table)[n])))
        out << ' ' << f.name << '=' << OrBlank(f.text, "..");
      out << '\n';
    }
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
