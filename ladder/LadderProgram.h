// The ladder program of the drive's built-in PLC held as the plain bytes that are drawn, saved and
// transferred: 40 lines of cells and flags, display lines with comments, function blocks, symbols.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ladder/ElementKind.h"

namespace fv {

inline constexpr int kProgramLines = 40;
inline constexpr int kCellsPerLine = 12;
inline constexpr int kCellPositions = 481;  // 480 used + one spare, always ' ' / 0
inline constexpr int kMaxCommentLines = 120;
inline constexpr int kMaxDisplayLines = 160;
inline constexpr int kCommentTextsPerLine = 4;
inline constexpr int kCommentTextSize = 52;  // 51 characters + terminator
inline constexpr int kFunctionBlockEntryCount = 15;
inline constexpr int kFunctionBlockDataBytes = 15;
inline constexpr int kFunctionBlockEntrySize = 16;  // tag + data bytes
inline constexpr int kSymbolCount = 52;
inline constexpr int kSymbolTextSize = 13;  // 12 characters + terminator
inline constexpr int kElementPositions = 160;  // 40 lines x (3 contacts + 1 coil)

// Byte offsets inside a 12-byte cell/flag row.
inline constexpr int kContactOffsets[3] = {0, 3, 6};
inline constexpr int kLinkOffsets[3] = {2, 5, 8};
inline constexpr int kCoilTypeOffset = 9;
inline constexpr int kCoilKindOffset = 10;
inline constexpr int kCoilNumberOffset = 11;

// First byte of display column c (0..6): 0, 2, 3, 5, 6, 8, 9.
constexpr int CellOffsetOfColumn(int column) { return column + (column + 1) / 2; }

// Link-cell codes written by RebuildJunctions.
namespace junction {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Through = 1;   // whole row height
inline constexpr uint8_t LowerHalf = 2; // starts here, goes down
inline constexpr uint8_t UpperHalf = 9; // comes from above, ends here
inline constexpr uint8_t Wire = '-';
inline constexpr uint8_t Blank = ' ';
}  // namespace junction

inline constexpr uint8_t kVerticalLinkFlag = 3;

// Coil output types as chosen in the coil dialog and their stored bytes.
enum class OutputType : int { None = 0, Normal = 1, Set = 2, Reset = 3, Pulse = 4 };
inline constexpr uint8_t kOutputTypeBytes[5] = {' ', 0x03, 0xEF, 0xF5, 0x50};
constexpr OutputType OutputTypeOfByte(uint8_t b) {
  for (int t = 1; t <= 4; ++t)
    if (kOutputTypeBytes[t] == b) return static_cast<OutputType>(t);
  return OutputType::None;
}
uint8_t ByteOfOutputType(OutputType t);

struct FunctionBlockEntry {
  uint8_t tag = 0;  // 0x80 | entry number
  std::array<uint8_t, kFunctionBlockDataBytes> d{};
};
static_assert(sizeof(FunctionBlockEntry) == kFunctionBlockEntrySize);

// Entry n (1..15) belongs to coil number n.
struct FunctionBlockTable {
  std::array<FunctionBlockEntry, kFunctionBlockEntryCount> entries{};
  FunctionBlockEntry& operator[](int n) { return entries[static_cast<size_t>(n - 1)]; }
  const FunctionBlockEntry& operator[](int n) const { return entries[static_cast<size_t>(n - 1)]; }
};
static_assert(sizeof(FunctionBlockTable) == 15 * 16);

struct LineComment {
  char text[kCommentTextsPerLine][kCommentTextSize] = {};
};

struct SymbolTable {
  char label[kSymbolCount][kSymbolTextSize] = {};
};

// Copies s into a fixed text buffer, cut to fit, always terminated.
void SetFixedText(char* buffer, size_t size, std::string_view s);
template <size_t N>
void SetFixedText(char (&buffer)[N], std::string_view s) { SetFixedText(buffer, N, s); }

// Per-element use counts for the status strip.
struct ElementUsage {
  // count[kind index][number 1..15]; contact and coil uses share the counter.
  std::array<std::array<int, 16>, kElementKindCount> count{};
  int edgeContacts = 0;
  int occupied = 0;
  int FreeSpace = kElementPositions;
  int Of(ElementKind k, int number) const { return count[static_cast<size_t>(k)][static_cast<size_t>(number)]; }
};

// A coil of a function-block kind named more than once.
struct DoubleUse {
  ElementKind kind;
  int number;
};

struct LadderProgram {
  int CommentLineCount = 0;
  std::array<uint8_t, kCellPositions> cells{};
  std::array<uint8_t, kCellPositions> flags{};
  std::array<uint8_t, kMaxDisplayLines> DisplayLineKind{};  // 1 = comment line
  std::array<LineComment, kMaxDisplayLines> LineComments{};
  FunctionBlockTable TimerTable;
  FunctionBlockTable CounterTable;
  FunctionBlockTable AnalogCompareTable;
  FunctionBlockTable EncoderCompareTable;
  FunctionBlockTable ControlBlockTable;
  SymbolTable Symbols;

  // Starts in the ClearProgram state.
  LadderProgram();

  uint8_t* Line(int line) { return cells.data() + line * kCellsPerLine; }
  const uint8_t* Line(int line) const { return cells.data() + line * kCellsPerLine; }
  uint8_t* LineFlags(int line) { return flags.data() + line * kCellsPerLine; }
  const uint8_t* LineFlags(int line) const { return flags.data() + line * kCellsPerLine; }

  int DisplayLineCount() const { return kProgramLines + CommentLineCount; }
  bool IsCommentLine(int display) const { return DisplayLineKind[static_cast<size_t>(display)] == 1; }

  // The table of a function-block kind (T, C, G, H, F), null for others.
  FunctionBlockTable* TableOf(ElementKind k);
  const FunctionBlockTable* TableOf(ElementKind k) const;

  // Every operation that changes the program returns whether it did; the caller sets
  // ProjectModified (and, for ClearComments, tells the view and the preview).
  int ProgramIndexOf(int display) const;
  void RebuildJunctions();
  bool InsertProgramLine(int display);
  bool DeleteProgramLine(int display);
  bool InsertCommentLine(int display);
  bool DeleteCommentLine(int display);
  void ResetFunctionBlocks();
  void ClearProgram();
  void ClearComments();
  bool LineIsEmpty(int line) const;

  ElementUsage UsageCounts() const;
  int FreeSpace() const { return UsageCounts().FreeSpace; }

  // Would storing coil (kind, number, type) in cell line replace something and break the rule
  // that each T/C/G/H/F number is a coil at most once?
  bool IsDoubleUsed(ElementKind kind, int number, OutputType type, int line) const;
  // Every T/C/G/H/F coil named more than once, in kind-table order then number order.
  int DoubleUseCheck(DoubleUse* out, int capacity) const;
};

// Element text form: "I1", "mA", "D-", "--", "" for an empty cell; coils as "T3".
std::string ContactText(const uint8_t* cell);
std::string CoilText(const uint8_t* coilCell);  // coilCell points at the OutputType byte
std::string ElementRefText(const uint8_t* ref);

// The offenders as "T3 C1 " (kind order T, C, G, H, F, ascending numbers); empty when none.
std::string DoubleUseList(const LadderProgram& program);
// The whole-program check's message, "%s\n%s" of the "Double Used !!" text and the list.
std::string DoubleUseCheckMessage(std::string_view doubleUsedText, std::string_view list);
// Message of a refused coil in the coil dialog, "%c%X\n\n%s".
std::string DoubleUseMessage(ElementKind kind, int number, std::string_view doubleUsedText);

// BCD helpers for function-block fields.
int BcdPairToInt(uint8_t hi, uint8_t lo);
void IntToBcdPair(int v, uint8_t& hi, uint8_t& lo);

}  // namespace fv
