// Ladder and function-block registers, nibble by nibble.
#include "link/TransferEncoding.h"

#include <algorithm>

#include "ladder/BlockValues.h"
#include "link/RegisterMap.h"

namespace fv::link {

namespace {

// Translates a ladder program to and from the registers that carry it. Each frame of four lines
// packs three contact codes per line, one coil code per line and the vertical links as nibbles;
// each function-block entry follows the word layout of its kind. Contact and coil codes come from
// two range tables built at compile time from fixed I, M and Q rows plus one row per block kind,
// and a static_assert checks that no ranges overlap. EncodeProgram and DecodeProgram walk every
// frame and then every block entry; frames must be decoded in order because LadderFrameDecoder
// carries each frame's last link bit into the next frame's first line.
struct ContactRange {
  uint8_t letter;
  uint8_t base;
  int count;
};
// The bit kinds' codes here, the block kinds' in their rows; the lower-case letter adds 0x80.
constexpr auto kContactRanges = [] {
  std::array<ContactRange, 3 + kFunctionBlockKindCount> r{{{'I', 0x10, 7}, {'M', 0x40, 15}, {'Q', 0x70, 2}}};
  for (size_t i = 0; i < kFunctionBlockKinds.size(); ++i) {
    const FunctionBlockKindInfo& k = kFunctionBlockKinds[i];
    // Each block kind supplies its upper-case letter, contact code base and entry count, placed
    // after the three fixed rows.
    r[3 + i] = {static_cast<uint8_t>(InfoOf(k.kind).upper), k.contactCode, k.entries};
  }
  return r;
}();

struct CoilRange {
  uint8_t letter;
  uint8_t typeByte;
  uint8_t base;
  int count;
};
constexpr uint8_t kNormal = 0x03;

// Q and M by output type; a block coil has only the normal type.
constexpr auto kCoilRanges = [] {
  // Each pair of letter and type byte has its own base, so the output type travels inside the
  // code; M2 with type 0xEF is 0x50 + 1 = 0x51.
  std::array<CoilRange, 8 + kFunctionBlockKindCount> r{{
      {'Q', 0x03, 0x08, 2}, {'Q', 0xEF, 0x48, 2}, {'Q', 0xF5, 0x88, 2}, {'Q', 0x50, 0xC8, 2},
      {'M', 0x03, 0x10, 15}, {'M', 0xEF, 0x50, 15}, {'M', 0xF5, 0x90, 15}, {'M', 0x50, 0xD0, 15},
  }};
  for (size_t i = 0; i < kFunctionBlockKinds.size(); ++i) {
    const FunctionBlockKindInfo& k = kFunctionBlockKinds[i];
    r[8 + i] = {static_cast<uint8_t>(InfoOf(k.kind).upper), kNormal, k.coilCode, k.entries};
  }
  return r;
}();

// A code names one element: no two ranges share a code.
template <typename Ranges>
constexpr bool Disjoint(const Ranges& ranges) {
  // The ranges cover the half-open spans [base, base + count), and two of them overlap when each
  // starts before the other ends.
  for (size_t i = 0; i < ranges.size(); ++i)
    for (size_t j = i + 1; j < ranges.size(); ++j)
      if (ranges[i].base < ranges[j].base + ranges[j].count && ranges[j].base < ranges[i].base + ranges[i].count)
        return false;
  return true;
}
static_assert(Disjoint(kContactRanges) && Disjoint(kCoilRanges), "contact and coil codes name one element each");

// Position 0 is the lowest nibble, so Digit(0x1230, 3) is 1.
int Digit(uint16_t w, int position) { return (w >> (4 * position)) & 0xF; }  // 0 = last digit

// Negative values become 0 and values above 65535 become 65535.
uint16_t ToRegister(long long v) { return static_cast<uint16_t>(std::clamp<long long>(v, 0, 65535)); }

}  // namespace

uint8_t ContactCode(const uint8_t* cell)
{
  const uint8_t kind = cell[0];
  // A plain line and the D and d kinds have fixed codes and are checked before the letter tables.
  if (kind == '-') return 0x01;
  if (kind == 'D') return 0x08;
  if (kind == 'd') return 0x09;
  // A lower-case letter is the inverted contact: it is looked up under its upper case and gets
  // 0x80 added.
  const bool inverted = kind >= 'a' && kind <= 'z';
  const uint8_t upper = inverted ? static_cast<uint8_t>(kind - 'a' + 'A') : kind;
  const int n = NumberOfChar(cell[1]);
  for (const ContactRange& r : kContactRanges)
    if (r.letter == upper && n >= 1 && n <= r.count)
      return static_cast<uint8_t>(r.base + n - 1 + (inverted ? 0x80 : 0));
  return 0x00;
}

void DecodeContact(uint8_t code, uint8_t* cell)
{
  const uint8_t plain = code & 0x7F;
  const bool inverted = code & 0x80;
  // Masking off 0x80 first means only the letters carry the inverted form back into the cell.
  if (plain == 0x01 || plain == 0x08 || plain == 0x09) {
    // 0x81, 0x88 and 0x89 read as their plain forms.
    cell[0] = plain == 0x01 ? '-' : plain == 0x08 ? 'D' : 'd';
    cell[1] = '-';
    return;
  }
  for (const ContactRange& r : kContactRanges)
    if (plain >= r.base && plain < r.base + r.count) {
      cell[0] = static_cast<uint8_t>(inverted ? r.letter - 'A' + 'a' : r.letter);
      cell[1] = CharOfNumber(plain - r.base + 1);
      return;
    }
  // A code in no range leaves both cells blank.
  cell[0] = cell[1] = ' ';
}

uint8_t CoilCode(const uint8_t* coil)
{
  const uint8_t kind = coil[1];
  const int n = NumberOfChar(coil[2]);
  // T, F, C, G and H coils have no output types; Q and M without one count as normal.
  uint8_t type = coil[0];
  // Letters other than Q and M only have the normal type, and Q or M with no output type are
  // encoded as normal.
  if (kind != 'Q' && kind != 'M') type = kNormal;
  if (OutputTypeOfByte(type) == OutputType::None) type = kNormal;
  for (const CoilRange& r : kCoilRanges)
    if (r.letter == kind && r.typeByte == type && n >= 1 && n <= r.count) return static_cast<uint8_t>(r.base + n - 1);
  return 0x00;
}

void DecodeCoil(uint8_t code, uint8_t* coil)
{
  for (const CoilRange& r : kCoilRanges)
    if (code >= r.base && code < r.base + r.count) {
      // The stored type byte comes from the row, so a block coil always decodes with the normal
      // type.
      coil[0] = r.typeByte;
      coil[1] = r.letter;
      coil[2] = CharOfNumber(code - r.base + 1);
      return;
    }
  coil[0] = coil[1] = coil[2] = ' ';
}

std::array<uint16_t, 10> EncodeLadderFrame(const LadderProgram& program, int f)
{
  std::array<uint16_t, 10> w{};
  const int line0 = 4 * f;
  auto pair = [](uint8_t hi, uint8_t lo) { return static_cast<uint16_t>((hi << 8) | lo); };
  for (int c = 0; c < 3; ++c) {
    const int off = kContactOffsets[c];
    w[static_cast<size_t>(2 * c)] = pair(ContactCode(program.Line(line0) + off), ContactCode(program.Line(line0 + 1) + off));
    w[static_cast<size_t>(2 * c + 1)] =
        pair(ContactCode(program.Line(line0 + 2) + off), ContactCode(program.Line(line0 + 3) + off));
  }
  w[6] = pair(CoilCode(program.Line(line0) + kCoilTypeOffset), CoilCode(program.Line(line0 + 1) + kCoilTypeOffset));
  w[7] = pair(CoilCode(program.Line(line0 + 2) + kCoilTypeOffset), CoilCode(program.Line(line0 + 3) + kCoilTypeOffset));
  int digit[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k)
    for (int bit = 0; bit < 4; ++bit) {
      const int line = line0 + 1 + bit;
      if (line >= kProgramLines) continue;
      const uint8_t j = program.Line(line)[kLinkOffsets[k]];
      if (j == junction::Through || j == junction::UpperHalf) digit[k] |= 1 << bit;
    }
  // Digits 0 and 1 go into nibbles 3 and 1 of w[8] and digit 2 into nibble 3 of w[9]; all other
  // nibbles are 0.
  w[8] = static_cast<uint16_t>((digit[0] << 12) | (digit[1] << 4));
  w[9] = static_cast<uint16_t>(digit[2] << 12);
  return w;
}

void LadderFrameDecoder::Decode(std::span<const uint16_t> w, int f, LadderProgram& program)
{
  // A span shorter than ten words or a frame number out of range leaves the program unchanged.
  if (w.size() < 10 || f < 0 || f >= reg::LadderFrames) return;
  const int line0 = 4 * f;
  for (int r = 0; r < 4; ++r) {
    uint8_t* cells = program.Line(line0 + r);
    // Even lines are read from the high byte and odd lines from the low byte; r / 2 picks the
    // first or second word of each pair.
    const int shift = (r % 2 == 0) ? 8 : 0;
    for (int c = 0; c < 3; ++c)
      DecodeContact(static_cast<uint8_t>(w[static_cast<size_t>(2 * c + r / 2)] >> shift), cells + kContactOffsets[c]);
    DecodeCoil(static_cast<uint8_t>(w[static_cast<size_t>(6 + r / 2)] >> shift), cells + kCoilTypeOffset);
    // The junction cells are blanked here; only the link flags are set, and DecodeProgram rebuilds
    // the junctions from them.
    for (int k = 0; k < 3; ++k) cells[kLinkOffsets[k]] = junction::Blank;
  }
  const int digit[3] = {Digit(w[8], 3), Digit(w[8], 1), Digit(w[9], 3)};
  for (int k = 0; k < 3; ++k) {
    for (int bit = 0; bit < 3; ++bit)
      program.LineFlags(line0 + 1 + bit)[kLinkOffsets[k]] = (digit[k] >> bit) & 1 ? kVerticalLinkFlag : 0;
    // Line 4f comes from the frame before; line 0 never carries a link.
    const bool carried = f > 0 && previousFrame_ == f - 1 && carriedLinks_[static_cast<size_t>(k)];
    program.LineFlags(line0)[kLinkOffsets[k]] = carried ? kVerticalLinkFlag : 0;
    carriedLinks_[static_cast<size_t>(k)] = static_cast<uint8_t>((digit[k] >> 3) & 1);
  }
  previousFrame_ = f;
}

bool UsesUpperLimit(ElementKind kind)
{
  // A kind without block information never has an analog limit.
  if (!BlockInfoOf(kind)) return false;
  const BlockByteLayout& l = ByteLayoutOf(kind);
  for (int i = 0; i < l.wordCount; ++i)
    for (int k = 0; k < l.words[static_cast<size_t>(i)].count; ++k)
      if (l.words[static_cast<size_t>(i)].parts[static_cast<size_t>(k)].as == WordValue::AnalogLimit) return true;
  return false;
}

uint16_t AnalogLimitToRegister(int v, int quantity, int unit, int upper)
{
  long long r = v;
  // For quantities 3 to 5, unit 1 halves per mille of 2000 (1500 gives 750), unit 2 scales by the
  // upper limit (500 with upper 2000 gives 250) and unit 3 divides by ten; quantities 6 and 7 also
  // divide by ten; any other combination passes the value unchanged.
  if (quantity >= 3 && quantity <= 5) {
    switch (unit) {
      case 1: r = v * 1000LL / 2000; break;
      case 2: r = upper > 0 ? v * 1000LL / upper : v; break;  // no limit known: leave as it is
      case 3: r = v / 10; break;
      default: break;
    }
  } else if (quantity == 6 || quantity == 7) {
    r = v / 10;
  }
  return ToRegister(r);
}

int AnalogLimitFromRegister(uint16_t reg, int quantity, int unit, int upper)
{
  // The reverse conversion, clamped to 0..99999; integer division loses the remainder, so with
  // unit 3 the value 1234 is sent as 123 and read back as 1230.
  long long v = reg;
  if (quantity >= 3 && quantity <= 5) {
    switch (unit) {
      case 1: v = reg * 2LL; break;
      case 2: v = reg * static_cast<long long>(upper) / 1000; break;
      case 3: v = reg * 10LL; break;
      default: break;
    }
  } else if (quantity == 6 || quantity == 7) {
    v = reg * 10LL;
  }
  return static_cast<int>(std::clamp<long long>(v, 0, 99999));
}

std::vector<uint16_t> EncodeBlock(const LadderProgram& program, ElementKind kind, int n, int upperLimit)
{
  const FunctionBlockKindInfo* info = BlockInfoOf(kind);
  if (!info) return {};
  const BlockByteLayout& l = ByteLayoutOf(kind);
  // n is expected to be one of the kind's entry numbers, as EncodeProgram passes; the member
  // pointer picks the kind's entry table.
  const BlockValues v = DecodeBlockValues(kind, (program.*info->table)[n]);
  std::vector<uint16_t> w;
  for (int i = 0; i < l.wordCount; ++i) {
    const BlockWord& word = l.words[static_cast<size_t>(i)];
    // A single 16-bit part is a whole register value, passed through the analog-limit conversion
    // when it is one.
    if (word.count == 1 && word.parts[0].bits == 16) {
      const WordPart& part = word.parts[0];
      const int value = SlotNumber(v, part.slot);
      w.push_back(part.as == WordValue::AnalogLimit ? AnalogLimitToRegister(value, v.quantity, v.unit, upperLimit)
                                                   : ToRegister(value));
      continue;
    }
    // Digits and codes side by side; a time-base pair may carry into the digit above.
    unsigned sum = 0;
    for (int k = 0; k < word.count; ++k) {
      const WordPart& part = word.parts[static_cast<size_t>(k)];
      // Code parts take the contact code of the input they reference; other parts are stored
      // without their bias, and the shifted values are summed.
      const unsigned value = part.as == WordValue::Code ? ContactCode(SlotInput(v, part.slot).data())
                                                        : static_cast<unsigned>(SlotNumber(v, part.slot) - l.At(part.slot).bias);
      sum += value << part.shift;
    }
    w.push_back(static_cast<uint16_t>(sum));
  }
  return w;
}

void DecodeBlock(std::span<const uint16_t> w, ElementKind kind, int n, int upperLimit, LadderProgram& program)
{
  const FunctionBlockKindInfo* info = BlockInfoOf(kind);
  // A span shorter than the kind's write count or an entry number the kind does not have leaves
  // the entry unchanged.
  if (!info || w.size() < static_cast<size_t>(info->write.count) || !info->HasNumber(n)) return;
  const BlockByteLayout& l = ByteLayoutOf(kind);
  FunctionBlockEntry& entry = (program.*info->table)[n];
  BlockValues v = DecodeBlockValues(kind, entry);
  // Digits and codes first: an analog limit's conversion needs the quantity and unit.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < l.wordCount; ++i) {
      const BlockWord& word = l.words[static_cast<size_t>(i)];
      const uint16_t value = w[static_cast<size_t>(i)];
      for (int k = 0; k < word.count; ++k) {
        const WordPart& part = word.parts[static_cast<size_t>(k)];
        const bool whole = part.as == WordValue::Number || part.as == WordValue::AnalogLimit || part.as == WordValue::Divisor;
        // Pass 0 handles the Stored and Code parts and pass 1 the whole-word Number, AnalogLimit
        // and Divisor parts.
        if (whole != (pass == 1)) continue;
        switch (part.as) {
          case WordValue::Stored:
            // The field is masked to its width after the shift and its bias added back: with shift
            // 8 and 4 bits, 0x0350 gives 3 plus the bias.
            SlotNumber(v, part.slot) = ((value >> part.shift) & ((1u << part.bits) - 1)) + l.At(part.slot).bias;
            break;
          case WordValue::Code: {
            uint8_t ref[2];
            DecodeContact(static_cast<uint8_t>(value >> part.shift), ref);
            SlotInput(v, part.slot) = {ref[0], ref[1]};
            break;
          }
          case WordValue::Number: SlotNumber(v, part.slot) = value; break;
          // A divisor read as 0 is stored as 1, so the entry never holds a zero divisor.
          case WordValue::Divisor: SlotNumber(v, part.slot) = value == 0 ? 1 : value; break;
          case WordValue::AnalogLimit:
            SlotNumber(v, part.slot) = AnalogLimitFromRegister(value, v.quantity, v.unit, upperLimit);
            break;
        }
      }
    }
  // Fields no word part touches keep their previous values, because v started from the entry's own
  // decoding.
  WriteBlockValues(v, entry);
}

std::vector<RegisterBlock> EncodeProgram(const LadderProgram& program, int upperLimit)
{
  std::vector<RegisterBlock> blocks;
  for (int f = 0; f < reg::LadderFrames; ++f) {
    const auto w = EncodeLadderFrame(program, f);
    // Each frame becomes ten words at that frame's register.
    blocks.push_back({reg::LadderFrame(f), std::vector<uint16_t>(w.begin(), w.end())});
  }
  for (const FunctionBlockKindInfo& b : kFunctionBlockKinds)
    for (int n = 1; n <= b.entries; ++n) blocks.push_back({b.WriteRegister(n), EncodeBlock(program, b.kind, n, upperLimit)});
  return blocks;
}

LadderProgram DecodeProgram(std::span<const uint16_t> registers, int upperLimit)
{
  LadderProgram program;
  // Fewer registers than reg::IoImage give an empty program.
  if (registers.size() < reg::IoImage) return program;
  LadderFrameDecoder frames;
  // Frames are decoded in ascending order with one decoder, so each frame's carried link bit
  // reaches the frame after it.
  for (int f = 0; f < reg::LadderFrames; ++f) frames.Decode(registers.subspan(reg::LadderFrame(f), 10), f, program);
  for (const FunctionBlockKindInfo& b : kFunctionBlockKinds)
    for (int n = 1; n <= b.entries; ++n)
      DecodeBlock(registers.subspan(b.Register(n), static_cast<size_t>(b.blockRegisters)), b.kind, n, upperLimit, program);
  // The junction cells blanked during frame decoding are rebuilt here from the link flags.
  program.RebuildJunctions();
  return program;
}

}  // namespace fv::link
