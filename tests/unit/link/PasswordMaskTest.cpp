// The password register's value (152, 0x0098) is hidden in every frame that carries it, and
// only there.
#include <gtest/gtest.h>

#include "link/Frame.h"
#include "link/PasswordMask.h"

namespace fv::link {
namespace {

// The request decides which registers a reply's words belong to, so a reply is masked only when
// its request covers the password register.
struct MaskCase {
  const char* name;
  std::string request;
  std::string frame;
  bool isRequest;
  std::string shown;
};

class PasswordMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMaskTest, HidesOnlyThePassword)
{
  const MaskCase& c = GetParam();
  EXPECT_EQ(MaskPassword(c.frame, c.request, c.isRequest), c.shown);
}

const std::string kSet = BuildWriteOneFrame(1, 152, 4321);  // :0106009810E1..
const std::string kRead = BuildReadFrame(1, 152, 1);
// Four registers from 150 put the password third in the reply; the masked text stars the whole
// data field and the LRC (16 plus 2 characters), not just that word.
const std::string kReadAround = BuildReadFrame(1, 150, 4);
const std::string kVersion = BuildReadFrame(1, 135, 1);
// A write of 151 and 152 together; the header up to the register count stays readable and the 12
// characters after it, the byte count, both values and the LRC, are starred, the harmless 7
// included.
const std::string kWriteOver = BuildWriteFrame(1, 151, std::vector<uint16_t>{7, 4321});

INSTANTIATE_TEST_SUITE_P(
    Frames, PasswordMaskTest,
    ::testing::Values(
        MaskCase{"WriteRequest", kSet, kSet, true, ":01060098******\r\n"},
        MaskCase{"WriteEcho", kSet, kSet, false, ":01060098******\r\n"},
        MaskCase{"ReadRequestShowsNothingSecret", kRead, kRead, true, kRead},
        MaskCase{"ReadReply", kRead, BuildReadReply(1, std::vector<uint16_t>{4321}), false, ":010302******\r\n"},
        MaskCase{"ReadAroundIt", kReadAround, BuildReadReply(1, std::vector<uint16_t>{1, 2, 4321, 4}), false,
                 ":010308" + std::string(18, '*') + "\r\n"},
        MaskCase{"WriteOfSeveral", kWriteOver, kWriteOver, true, ":011000970002" + std::string(12, '*') + "\r\n"},
        MaskCase{"OtherRegister", kVersion, BuildReadReply(1, std::vector<uint16_t>{4321}), false,
                 BuildReadReply(1, std::vector<uint16_t>{4321})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv::link
