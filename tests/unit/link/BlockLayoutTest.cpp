// The byte layout of each function-block kind, end to end: values into data bytes d0..d14, the
// bytes back into values, the registers a Write sends and a Read decodes. One case per kind with
// a distinct digit in every field, bytes and words worked out from the entry and register tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/BlockLayout.h"
#include "ladder/BlockValues.h"
#include "link/TransferEncoding.h"

namespace fv::link {
namespace {

struct LayoutCase {
  const char* name;
  ElementKind kind;
  const char* fields;  // BlockFieldsOf, "name=text " each
  std::vector<uint8_t> bytes;  // d0..d14
  std::vector<uint16_t> words;
};

BlockInput In(const char* two) { return {static_cast<uint8_t>(two[0]), static_cast<uint8_t>(two[1])}; }

BlockValues ValuesOf(const LayoutCase& c) {
  BlockValues v;
  v.kind = c.kind;
  switch (c.kind) {
    case ElementKind::T:
      v.mode = 7; v.value = {1234, 56, 0, 0}; v.base = {2, 3}; v.input[0] = In("M5");
      break;
    case ElementKind::C:
      v.mode = 3; v.value = {9999, 0, 0, 0}; v.input = {In("i4"), In("M6")};
      break;
    case ElementKind::G:
      v.mode = 3; v.quantity = 4; v.unit = 3; v.value = {12340, 90, 0, 0};
      break;
    case ElementKind::H:
      v.mode = 2; v.value = {65535, 12, 0, 0}; v.input = {In("I2"), In("MA")};
      break;
    case ElementKind::F:
      v.source = {0, 2}; v.value = {36000, 15, 65000, 0}; v.input = {In("I3"), In("m2")};
      break;
    default: break;
  }
  return v;
}

const LayoutCase kCases[] = {
    // d7: time base 2 low, 3 high; w0 first digit 2 + 4 x 3, mode 7, M5 = 0x44.
    {"Timer", ElementKind::T, "mode=7 base1=2 base2=3 preset1=1234 preset2=56 reset=M5 ",
     {0x70, 0x12, 0x34, 0x00, 0x56, 'M', '5', 0x32, 0, 0, 0, 0, 0, 0, 0},
     {0xE744, 1234, 56}},
    // w1: direction i4 = 0x93, reset M6 = 0x45.
    {"Counter", ElementKind::C, "mode=3 dir=i4 reset=M6 preset=9999 ",
     {0x30, 0x99, 0x99, 'i', '4', 'M', '6', 0, 0, 0, 0, 0, 0, 0, 0},
     {0x0003, 0x9345, 9999}},
    // V4 in Scale: limits sent divided by 10.
    {"Analog", ElementKind::G, "mode=3 quantity=4 unit=3 upper=12340 lower=90 ",
     {0x34, 0x23, 0x40, 0x00, 0x90, 0x10, 0x03, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x0334, 1234, 9}},
    // Mode 2 stored as 1; w1 of I2 and MA is 0x1149; C before A2.
    {"Encoder", ElementKind::H, "mode=2 dir=I2 reset=MA a2=65535 c=12 ",
     {0x10, 0x55, 0x35, 0x00, 0x12, 'I', '2', 'M', 'A', 0x60, 0, 0, 0, 0, 0},
     {0x0001, 0x1149, 12, 65535}},
    // w1: terminal control m2 = 0xC1 first, forward/reverse I3 = 0x12 second.
    {"Control", ElementKind::F, "setsrc=0 segsrc=2 acc=36000 dec=15 setfreq=65000 segfreq=0 fwdrev=I3 term=m2 ",
     {0x02, 0x60, 0x00, 0x00, 0x15, 0x50, 0x00, 0x00, 0x00, 'I', '3', 'm', '2', 0x30, 0x60},
     {0x0002, 0xC112, 36000, 15, 65000, 0}},
};

std::vector<uint8_t> Bytes(const FunctionBlockEntry& e) { return {e.d.begin(), e.d.end()}; }

std::string Fields(const BlockValues& v) {
  std::string out;
  for (const BlockField& f : BlockFieldsOf(v)) out += std::string(f.name) + "=" + f.text + " ";
  return out;
}

TEST(BlockLayout, EveryKindPlacesItsFieldsInBytesAndRegisters) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const FunctionBlockKindInfo& info = *BlockInfoOf(c.kind);

    FunctionBlockEntry written;
    WriteBlockValues(ValuesOf(c), written);
    EXPECT_EQ(Bytes(written), c.bytes);

    FunctionBlockEntry stored;
    std::copy(c.bytes.begin(), c.bytes.end(), stored.d.begin());
    EXPECT_EQ(Fields(DecodeBlockValues(c.kind, stored)), c.fields);

    LadderProgram program;
    (program.*info.table)[2] = stored;
    EXPECT_EQ(EncodeBlock(program, c.kind, 2, 50000), c.words);

    LadderProgram read;
    (read.*info.table)[2].d.fill(0);
    DecodeBlock(c.words, c.kind, 2, 50000, read);
    EXPECT_EQ(Bytes((read.*info.table)[2]), c.bytes);
  }
}

TEST(BlockLayout, PresetWritesCarryThePresetBytes) {
  // The bytes whose change makes an online preset write: T d1..d4, C d1, d2, F d1..d8, d13, d14,
  // G d1..d5, H d1..d4, d9.
  struct Case {
    ElementKind kind;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {ElementKind::T, {1, 2, 3, 4}},
      {ElementKind::C, {1, 2}},
      {ElementKind::F, {1, 2, 3, 4, 5, 6, 7, 8, 13, 14}},
      {ElementKind::G, {1, 2, 3, 4, 5}},
      {ElementKind::H, {1, 2, 3, 4, 9}},
  };
  for (const Case& c : cases) {
    const FunctionBlockKindInfo& info = *BlockInfoOf(c.kind);
    uint32_t expected = 0;
    for (int b : c.bytes) expected |= 1u << b;
    EXPECT_EQ(BytesOfWords(ByteLayoutOf(c.kind), info.preset.offset, info.preset.count), expected) << info.name;
  }
}

TEST(BlockLayout, WritingAValueKeepsTheOtherNibbleOfItsByte) {
  // The analog unit shares d6 with nothing; a read leaves the high nibble as it was.
  FunctionBlockEntry e;
  e.d.fill(0);
  e.d[6] = 0xA0;
  WriteSlot(e.d, ByteLayoutOf(ElementKind::G).At(BlockSlot::Unit), 2);
  EXPECT_EQ(e.d[6], 0xA2);
  // A four-digit preset keeps its lowest four digits.
  WriteSlot(e.d, ByteLayoutOf(ElementKind::T).At(BlockSlot::Value1), 65535);
  EXPECT_EQ(e.d[1], 0x55);
  EXPECT_EQ(e.d[2], 0x35);
}

}  // namespace
}  // namespace fv::link
