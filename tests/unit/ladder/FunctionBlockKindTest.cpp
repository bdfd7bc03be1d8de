// The function-block table against the drive's register layout, and the codes of the kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ladder/FunctionBlockKind.h"

namespace fv {
namespace {

// One row per kind: registers of block n from the ladder encoding, the online preset write and
// the current-value read; the data bytes the preset registers carry.
struct BlockCase {
  // The kind whose table row is checked.
  ElementKind kind;
  // Number of blocks of the kind, numbered from 1.
  int entries;
  // Register of block 1, registers per block, registers read for one block, and registers written
  // by the online preset write.
  int block1, perBlock, readCount, writeCount;
  int presetBase, presetCount;   // preset register = presetBase + perBlock * n
  int currentBase, currentCount; // 0 count: the drive values
  // Indexes of the data bytes that count as preset changes.
  std::vector<int> presetBytes;
  const char* name;
  // Number of modes the kind offers; 0 for Control.
  int modes;
};

// Block n starts at block1 + perBlock * (n - 1), while the preset uses perBlock * n: for timer 3
// the block is at 612 + 5 * 2 = 622 and its preset at 608 + 5 * 3 = 623, one past the block's
// start.
const BlockCase kBlockCases[] = {
    {ElementKind::T, 8, 612, 5, 5, 3, 608, 2, 610, 2, {1, 2, 3, 4}, "Timer", 7},
    {ElementKind::C, 4, 652, 4, 4, 3, 650, 1, 651, 1, {1, 2}, "Counter", 4},
    {ElementKind::G, 4, 704, 3, 3, 3, 702, 2, 0, 0, {1, 2, 3, 4, 5}, "Analog", 3},
    {ElementKind::H, 4, 684, 5, 5, 4, 681, 2, 683, 1, {1, 2, 3, 4, 9}, "Encoder", 2},
    {ElementKind::F, 8, 716, 6, 6, 6, 712, 4, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 13, 14}, "Control", 0},
};

// Parameterised over the five kinds of kBlockCases.
class BlockTable : public testing::TestWithParam<BlockCase> {};

// A program Write sends the blocks in this order and the printout lists them so.
TEST(BlockTableOrder, TimersCountersAnalogEncoderControl) {
  const ElementKind expected[] = {ElementKind::T, ElementKind::C, ElementKind::G, ElementKind::H, ElementKind::F};
  // The table's order and BlockKindIndex must agree both ways for every kind.
  for (int i = 0; i < kFunctionBlockKindCount; ++i) {
    EXPECT_EQ(kFunctionBlockKinds[static_cast<size_t>(i)].kind, expected[i]) << i;
    EXPECT_EQ(BlockKindIndex(expected[i]), i);
  }
}

// Checks the counts in the kind's info and every block's registers; HasNumber must accept 1 to
// entries and refuse 0 and entries + 1.
TEST_P(BlockTable, RegistersOfEveryBlock) {
  const BlockCase& c = GetParam();
  const FunctionBlockKindInfo* info = BlockInfoOf(c.kind);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->entries, c.entries);
  EXPECT_EQ(info->blockRegisters, c.readCount);
  EXPECT_EQ(info->write.count, c.writeCount);
  EXPECT_EQ(info->preset.count, c.presetCount);
  EXPECT_EQ(info->current.count, c.currentCount);
  EXPECT_STREQ(info->name, c.name);
  EXPECT_EQ(info->modes, c.modes);
  EXPECT_EQ(kFunctionBlockKinds[static_cast<size_t>(BlockKindIndex(c.kind))].kind, c.kind);
  for (int n = 1; n <= c.entries; ++n) {
    EXPECT_EQ(info->Register(n), c.block1 + c.perBlock * (n - 1)) << n;
    // The online write goes to the block's own first register, not to the preset register.
    EXPECT_EQ(info->WriteRegister(n), info->Register(n)) << n;
    EXPECT_EQ(info->PresetRegister(n), c.presetBase + c.perBlock * n) << n;
    if (c.currentCount > 0) {
      EXPECT_EQ(info->CurrentRegister(n), c.currentBase + c.perBlock * n) << n;
    }
  }
  EXPECT_TRUE(info->HasNumber(c.entries));
  EXPECT_FALSE(info->HasNumber(c.entries + 1));
  EXPECT_FALSE(info->HasNumber(0));
}

// Two default entries differing only in byte i, set to 1; only bytes listed in presetBytes may
// report a preset change.
TEST_P(BlockTable, OnlyPresetBytesCountAsAPresetChange) {
  const BlockCase& c = GetParam();
  for (int i = 0; i < kFunctionBlockDataBytes; ++i) {
    FunctionBlockEntry before, after;
    after.d[static_cast<size_t>(i)] = 1;
    const bool preset = std::find(c.presetBytes.begin(), c.presetBytes.end(), i) != c.presetBytes.end();
    EXPECT_EQ(PresetChanged(c.kind, before, after), preset) << "d" << i;
  }
}

TEST_P(BlockTable, ProgramTableOfTheKind) {
  LadderProgram p;
  // The member pointer in the kind's info must name the same table that TableOf returns for the
  // kind.
  EXPECT_EQ(&(p.*(BlockInfoOf(GetParam().kind)->table)), p.TableOf(GetParam().kind));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockTable, testing::ValuesIn(kBlockCases),
                         [](const testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

// Contact and bit kinds have no info and document code 0, and never report a preset change, even
// for entries that differ.
TEST(BlockTable, BitAndContactKindsHaveNoBlock) {
  for (ElementKind k : {ElementKind::I, ElementKind::Q, ElementKind::M, ElementKind::D}) {
    EXPECT_EQ(BlockInfoOf(k), nullptr);
    EXPECT_EQ(DocumentBlockCode(k), 0);
    EXPECT_FALSE(PresetChanged(k, FunctionBlockEntry{}, FunctionBlockEntry{1, {}}));
  }
}

TEST(BlockTable, WriteOrderIsTimersCountersAnalogEncoderControl) {
  // The same order as TimersCountersAnalogEncoderControl, checked through the table alone.
  const ElementKind order[] = {ElementKind::T, ElementKind::C, ElementKind::G, ElementKind::H, ElementKind::F};
  for (int i = 0; i < kFunctionBlockKindCount; ++i) EXPECT_EQ(kFunctionBlockKinds[static_cast<size_t>(i)].kind, order[i]);
}

// The document's block kind: 1 T, 2 C, 3 F, 4 G, 5 H.
struct CodeCase {
  // The block kind's code as the document stores it.
  int code;
  ElementKind kind;
  // Timer, Counter and Encoder map back to their kind; Analog and DriveValues have no kind of
  // their own.
  FunctionValueKind value;  // what the poll reads for a block of the kind
};
const CodeCase kCodeCases[] = {
    {1, ElementKind::T, FunctionValueKind::Timer},   {2, ElementKind::C, FunctionValueKind::Counter},
    {3, ElementKind::F, FunctionValueKind::DriveValues}, {4, ElementKind::G, FunctionValueKind::Analog},
    {5, ElementKind::H, FunctionValueKind::Encoder},
};

// The codes must convert both ways; 0 and 6, just outside 1..5, give no kind.
TEST(BlockCodes, DocumentCodeBothWays) {
  for (const CodeCase& c : kCodeCases) {
    EXPECT_EQ(DocumentBlockCode(c.kind), c.code);
    EXPECT_EQ(KindOfDocumentBlockCode(c.code), c.kind);
  }
  EXPECT_EQ(KindOfDocumentBlockCode(0), std::nullopt);
  EXPECT_EQ(KindOfDocumentBlockCode(6), std::nullopt);
}

TEST(BlockCodes, FunctionValueKindOfEachBlock) {
  for (const CodeCase& c : kCodeCases) EXPECT_EQ(FunctionValueKindOf(c.kind), c.value) << c.code;
  // Function-value kinds 1, 2 and 5 read the block's own registers; 3 and 4 the drive values.
  EXPECT_EQ(static_cast<int>(FunctionValueKind::Timer), 1);
  EXPECT_EQ(static_cast<int>(FunctionValueKind::Counter), 2);
  EXPECT_EQ(static_cast<int>(FunctionValueKind::Analog), 3);
  EXPECT_EQ(static_cast<int>(FunctionValueKind::DriveValues), 4);
  EXPECT_EQ(static_cast<int>(FunctionValueKind::Encoder), 5);
  EXPECT_EQ(KindOfFunctionValue(FunctionValueKind::Timer), ElementKind::T);
  EXPECT_EQ(KindOfFunctionValue(FunctionValueKind::Counter), ElementKind::C);
  EXPECT_EQ(KindOfFunctionValue(FunctionValueKind::Encoder), ElementKind::H);
  EXPECT_EQ(KindOfFunctionValue(FunctionValueKind::Analog), std::nullopt);
  EXPECT_EQ(KindOfFunctionValue(FunctionValueKind::DriveValues), std::nullopt);
}

}  // namespace
}  // namespace fv
