// Operations on the ladder program bytes: junction codes, line and comment insert/delete, clearing,
// usage counts, double use and the element text form.
#include "ladder/LadderProgram.h"

#include "ladder/FunctionBlockKind.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fv {

namespace {

// These are the byte offsets within one line that count as contact and coil bytes for occupancy
// and emptiness.
constexpr int kContactAndCoilOffsets[8] = {0, 1, 3, 4, 6, 7, 9, 10};

void ClearLineComment(LineComment& c) { c = LineComment{}; }

}  // namespace

uint8_t ByteOfOutputType(OutputType t) {
  const int i = static_cast<int>(t);
  // Only output types 1..4 map through the table. Any other value becomes a space.
  return (i >= 1 && i <= 4) ? kOutputTypeBytes[i] : ' ';
}

void SetFixedText(char* buffer, size_t size, std::string_view s) {
  if (size == 0) return;
  // At most size-1 bytes are copied and the rest is zero-filled, so the buffer always ends with 0.
  // For example, "abc" into size 3 gives "ab" plus 0.
  const size_t n = std::min(s.size(), size - 1);
  if (n > 0) std::memcpy(buffer, s.data(), n);  // an empty view may carry a null pointer
  std::memset(buffer + n, 0, size - n);
}

int BcdPairToInt(uint8_t hi, uint8_t lo) {
  // Each nibble is one decimal digit. For example, hi 0x12 and lo 0x34 give 1234.
  return (hi >> 4) * 1000 + (hi & 0x0F) * 100 + (lo >> 4) * 10 + (lo & 0x0F);
}

void IntToBcdPair(int v, uint8_t& hi, uint8_t& lo) {
  // Negatives become 0, and % 10000 keeps the last four digits: 12345 stores 2345. For example,
  // 1234 gives hi 0x12 and lo 0x34.
  v = std::clamp(v, 0, 99999) % 10000;
  hi = static_cast<uint8_t>(((v / 1000) << 4) | ((v / 100) % 10));
  lo = static_cast<uint8_t>((((v / 10) % 10) << 4) | (v % 10));
}

LadderProgram::LadderProgram() { ClearProgram(); }

FunctionBlockTable* LadderProgram::TableOf(ElementKind k) {
  // The non-const form reuses the const lookup.
  return const_cast<FunctionBlockTable*>(static_cast<const LadderProgram*>(this)->TableOf(k));
}

const FunctionBlockTable* LadderProgram::TableOf(ElementKind k) const {
  const FunctionBlockKindInfo* info = BlockInfoOf(k);
  // Kinds without a function-block table give null.
  return info ? &(this->*(info->table)) : nullptr;
}

int LadderProgram::ProgramIndexOf(int display) const {
  int comments = 0;
  for (int i = 0; i <= display && i < kMaxDisplayLines && comments < CommentLineCount; ++i)
    if (DisplayLineKind[static_cast<size_t>(i)] == 1) ++comments;
  return display - comments;
}

void LadderProgram::RebuildJunctions() {
  // One pass per line gives the same result as the four-line passes: every code depends only on
  // the line's own occupancy and the user's link flags of the line and the next one.
  flags[2] = flags[5] = flags[8] = 0;
  for (int line = 0; line < kProgramLines; ++line) {
    const int base = line * kCellsPerLine;
    // The first pass turns element flags into 1 or 0 occupancy. The second pass reads these as
    // "left".
    for (int off : kContactAndCoilOffsets) flags[base + off] = cells[base + off] != ' ' ? 1 : 0;
    flags[base + 11] = 0;
  }
  for (int line = 0; line < kProgramLines; ++line) {
    // Each link cell's code comes from its own link flag, the next line's link flag, and the
    // occupancy of the element to its left. Checks run in order: wire, lower half, through, upper
    // half.
    for (int k : kLinkOffsets) {
      const int x = line * kCellsPerLine + k;
      const uint8_t here = flags[x];
      const uint8_t below = line + 1 < kProgramLines ? flags[x + kCellsPerLine] : 0;
      const uint8_t left = flags[x - 1];
      uint8_t code = junction::None;
      if (here == 0 && below != kVerticalLinkFlag && left == 1) code = junction::Wire;
      else if (here != kVerticalLinkFlag && below == kVerticalLinkFlag) code = junction::LowerHalf;
      else if (here == kVerticalLinkFlag && below == kVerticalLinkFlag) code = junction::Through;
      else if (here == kVerticalLinkFlag) code = junction::UpperHalf;
      cells[x] = code;
    }
  }
  // The final byte of the grid is reset after the passes.
  cells[kCellPositions - 1] = ' ';
  flags[kCellPositions - 1] = 0;
}

bool LadderProgram::LineIsEmpty(int line) const {
  const uint8_t* c = Line(line);
  const uint8_t* f = LineFlags(line);
  // Link cells hold junction codes, so only link flags are checked for them.
  for (int off : kContactAndCoilOffsets)
    if (c[off] != ' ') return false;
  for (int k : kLinkOffsets)
    if (f[k] != 0) return false;
  return true;
}

namespace {

void BlankLine(uint8_t* c, uint8_t* f) {
  std::memset(c, ' ', kCellsPerLine);
  std::memset(f, 0, kCellsPerLine);
}

}  // namespace

bool LadderProgram::InsertProgramLine(int d) {
  const int count = DisplayLineCount();
  if (d < 0 || d >= count) return false;
  // An insert would push the last program line off the end, so that line must be empty.
  if (!LineIsEmpty(kProgramLines - 1)) return false;
  // The display slot that drops off must be a program line, matching the empty program line that
  // drops off.
  if (IsCommentLine(count - 1)) return false;
  // A comment cursor needs a program line below it.
  bool programAtOrBelow = false;
  // The insert needs a program line at or below d to shift down.
  for (int i = d; i < count && !programAtOrBelow; ++i) programAtOrBelow = !IsCommentLine(i);
  if (!programAtOrBelow) return false;

  // L is the number of program lines above d, which is the program index of the new line.
  int L = 0;
  for (int i = 0; i < d; ++i)
    if (!IsCommentLine(i)) ++L;

  const size_t from = static_cast<size_t>(L * kCellsPerLine);
  const size_t len = static_cast<size_t>((kProgramLines - 1 - L) * kCellsPerLine);
  // Program lines L onward move down one line, dropping the empty last line.
  std::memmove(cells.data() + from + kCellsPerLine, cells.data() + from, len);
  std::memmove(flags.data() + from + kCellsPerLine, flags.data() + from, len);
  BlankLine(Line(L), LineFlags(L));

  // Display kinds are shifted only when comments exist. With no comments, every slot is already a
  // program line.
  if (CommentLineCount > 0) {
    for (int i = count - 1; i > d; --i) {
      DisplayLineKind[static_cast<size_t>(i)] = DisplayLineKind[static_cast<size_t>(i - 1)];
      LineComments[static_cast<size_t>(i)] = LineComments[static_cast<size_t>(i - 1)];
    }
    DisplayLineKind[static_cast<size_t>(d)] = 0;
    ClearLineComment(LineComments[static_cast<size_t>(d)]);
  }
  RebuildJunctions();
  return true;
}

bool LadderProgram::DeleteProgramLine(int d) {
  const int count = DisplayLineCount();
  if (d < 0 || d >= count || IsCommentLine(d)) return false;
  const int L = ProgramIndexOf(d);
  if (L < 0 || L >= kProgramLines) return false;

  const size_t to = static_cast<size_t>(L * kCellsPerLine);
  const size_t len = static_cast<size_t>((kProgramLines - 1 - L) * kCellsPerLine);
  std::memmove(cells.data() + to, cells.data() + to + kCellsPerLine, len);
  std::memmove(flags.data() + to, flags.data() + to + kCellsPerLine, len);
  // A blank line refills the bottom, so the number of program lines stays fixed.
  BlankLine(Line(kProgramLines - 1), LineFlags(kProgramLines - 1));

  if (CommentLineCount > 0) {
    for (int i = d; i < count - 1; ++i) {
      DisplayLineKind[static_cast<size_t>(i)] = DisplayLineKind[static_cast<size_t>(i + 1)];
      LineComments[static_cast<size_t>(i)] = LineComments[static_cast<size_t>(i + 1)];
    }
    // The freed last display slot becomes a program line, matching the blank line added at the
    // bottom.
    DisplayLineKind[static_cast<size_t>(count - 1)] = 0;
    ClearLineComment(LineComments[static_cast<size_t>(count - 1)]);
  }
  RebuildJunctions();
  return true;
}

bool LadderProgram::InsertCommentLine(int d) {
  const int count = DisplayLineCount();
  if (CommentLineCount >= kMaxCommentLines || d < 0 || d >= count) return false;
  ++CommentLineCount;
  // The loop starts at count, so the display list grows by one entry.
  for (int i = count; i > d; --i) {
    DisplayLineKind[static_cast<size_t>(i)] = DisplayLineKind[static_cast<size_t>(i - 1)];
    LineComments[static_cast<size_t>(i)] = LineComments[static_cast<size_t>(i - 1)];
  }
  DisplayLineKind[static_cast<size_t>(d)] = 1;
  ClearLineComment(LineComments[static_cast<size_t>(d)]);
  RebuildJunctions();
  return true;
}

bool LadderProgram::DeleteCommentLine(int d) {
  const int count = DisplayLineCount();
  // Only a comment line may go: removing a program line's display slot would lose a program line.
  if (CommentLineCount == 0 || d < 0 || d >= count || !IsCommentLine(d)) return false;
  for (int i = d; i < count - 1; ++i) {
    DisplayLineKind[static_cast<size_t>(i)] = DisplayLineKind[static_cast<size_t>(i + 1)];
    LineComments[static_cast<size_t>(i)] = LineComments[static_cast<size_t>(i + 1)];
  }
  DisplayLineKind[static_cast<size_t>(count - 1)] = 0;
  ClearLineComment(LineComments[static_cast<size_t>(count - 1)]);
  // The comment count drops only after the shift, once removal has succeeded.
  --CommentLineCount;
  RebuildJunctions();
  return true;
}

void LadderProgram::ResetFunctionBlocks() {
  for (int n = 1; n <= kFunctionBlockEntryCount; ++n) {
    // Each entry of every block table is reset and tagged 0x80 | n. For example, entry 3 gets
    // 0x83. Some tables then get fixed default bytes.
    const uint8_t tag = static_cast<uint8_t>(0x80 | n);
    for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
      FunctionBlockEntry& e = (this->*kind.table)[n];
      e = FunctionBlockEntry{};
      e.tag = tag;
    }
    auto& tm = TimerTable[n].d;
    tm[0] = 0x10;
    tm[5] = tm[6] = ' ';
    tm[7] = 0x11;
    auto& ct = CounterTable[n].d;
    ct[0] = 0x10;
    ct[3] = 'I'; ct[4] = '1';
    ct[5] = 'I'; ct[6] = '1';
    AnalogCompareTable[n].d[0] = 0x11;
    auto& en = EncoderCompareTable[n].d;
    en[4] = 0x01;
    en[5] = 'I'; en[6] = '1';
    en[7] = 'I'; en[8] = '1';
    auto& cb = ControlBlockTable[n].d;
    cb[2] = 0x01;
    cb[4] = 0x01;
    cb[9] = 'I'; cb[10] = '1';
    cb[11] = 'I'; cb[12] = '1';
  }
}

void LadderProgram::ClearProgram() {
  // The block tables are reset before the grid and comments are cleared.
  ResetFunctionBlocks();
  // Link cells stay ' ' until the view's first rebuild, as a freshly cleared program holds them.
  cells.fill(' ');
  flags.fill(0);
  ClearComments();
}

void LadderProgram::ClearComments() {
  DisplayLineKind.fill(0);
  for (auto& c : LineComments) ClearLineComment(c);
  CommentLineCount = 0;
}

ElementUsage LadderProgram::UsageCounts() const {
  ElementUsage u;
  for (int line = 0; line < kProgramLines; ++line) {
    const uint8_t* c = Line(line);
    const uint8_t kind = c[kCoilKindOffset];
    if (kind != ' ') {
      ++u.occupied;
      const auto k = KindOfLetter(kind);
      const int n = NumberOfChar(c[kCoilNumberOffset]);
      // Only non-inverted coil kinds are counted, and only for numbers 0..15. Every non-blank coil
      // still counts as occupied.
      if (k && InfoOf(*k).asCoil && !IsInvertedLetter(kind) && n >= 0 && n <= 15)
        ++u.count[static_cast<size_t>(*k)][static_cast<size_t>(n)];
    }
    for (int off : kContactOffsets) {
      const uint8_t letter = c[off];
      if (letter == ' ') continue;
      ++u.occupied;
      const auto k = KindOfLetter(letter);
      if (!k) continue;
      // Edge contacts have no number and are counted apart.
      if (*k == ElementKind::D) {
        ++u.edgeContacts;
        continue;
      }
      const int n = NumberOfChar(c[off + 1]);
      if (n >= 0 && n <= 15) ++u.count[static_cast<size_t>(*k)][static_cast<size_t>(n)];
    }
  }
  // FreeSpace is whatever remains of kElementPositions after all occupied contacts and coils.
  u.FreeSpace = kElementPositions - u.occupied;
  return u;
}

namespace {

int CoilCount(const LadderProgram& p, ElementKind kind, int number) {
  int count = 0;
  for (int line = 0; line < kProgramLines; ++line) {
    const uint8_t* c = p.Line(line);
    // A coil matches only the kind's uppercase letter and the same number.
    if (c[kCoilKindOffset] == static_cast<uint8_t>(InfoOf(kind).upper) &&
        NumberOfChar(c[kCoilNumberOffset]) == number)
      ++count;
  }
  return count;
}

}  // namespace

bool LadderProgram::IsDoubleUsed(ElementKind kind, int number, OutputType type, int line) const {
  // Kinds that are not function blocks are never reported as double used.
  if (!IsFunctionBlockKind(kind)) return false;
  int count = CoilCount(*this, kind, number);
  if (line >= 0 && line < kProgramLines) {
    const uint8_t* c = Line(line);
    if (c[kCoilKindOffset] == static_cast<uint8_t>(InfoOf(kind).upper) &&
        NumberOfChar(c[kCoilNumberOffset]) == number) {
      if (OutputTypeOfByte(c[kCoilTypeOffset]) == type) return false;  // the coil is unchanged
      --count;  // the edited coil is replaced by the new one, not joined by it
    }
  }
  // Any other coil of the same kind and number makes this one double. For example, one other coil
  // gives 1 + 1 > 1.
  return count + 1 > 1;
}

int LadderProgram::DoubleUseCheck(DoubleUse* out, int capacity) const {
  int found = 0;
  for (const auto& info : kElementKinds) {
    if (!IsFunctionBlockKind(info.kind)) continue;
    for (int n = 1; n <= info.maxNumber; ++n) {
      if (CoilCount(*this, info.kind, n) > 1) {
        // Every double use is counted, but at most capacity entries are written. A null out only
        // counts.
        if (found < capacity && out) out[found] = DoubleUse{info.kind, n};
        ++found;
      }
    }
  }
  return found;
}

std::string ContactText(const uint8_t* cell) {
  // A blank cell gives empty text. Otherwise the text is the cell's two bytes.
  if (cell[0] == ' ') return {};
  return std::string{static_cast<char>(cell[0]), static_cast<char>(cell[1])};
}

std::string CoilText(const uint8_t* coilCell) {
  // A coil's text comes from its kind and number bytes (1 and 2), not its output type.
  if (coilCell[1] == ' ') return {};
  return std::string{static_cast<char>(coilCell[1]), static_cast<char>(coilCell[2])};
}

std::string ElementRefText(const uint8_t* ref) { return ContactText(ref); }

std::string DoubleUseList(const LadderProgram& program) {
  DoubleUse found[kSymbolCount];
  // The list is capped at kSymbolCount entries.
  const int n = std::min(program.DoubleUseCheck(found, kSymbolCount), kSymbolCount);
  std::string list;
  for (int i = 0; i < n; ++i) {
    char item[8];
    // Each item is the kind's letter, its number in hex, and a space. For example, number 10
    // prints as 'A'.
    std::snprintf(item, sizeof item, "%c%X ", InfoOf(found[i].kind).upper, static_cast<unsigned>(found[i].number));
    list += item;
  }
  return list;
}

std::string DoubleUseCheckMessage(std::string_view doubleUsedText, std::string_view list) {
  return std::string(doubleUsedText) + "\n" + std::string(list);
}

std::string DoubleUseMessage(ElementKind kind, int number, std::string_view doubleUsedText) {
  char head[8];
  // The header is the letter and the hex number, followed by a blank line.
  std::snprintf(head, sizeof head, "%c%X\n\n", InfoOf(kind).upper, static_cast<unsigned>(number));
  return std::string(head) + std::string(doubleUsedText);
}

}  // namespace fv
