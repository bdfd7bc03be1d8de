// Arbitrary bytes as a drive's reply: the reply check and register decoding, and the same bytes
// as register words for the ladder and function-block decoders and as a station entry.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "link/Frame.h"
#include "link/StationList.h"
#include "link/TransferEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace fv::link;
  const std::string_view reply(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
  const ReplyCheck check = CheckReply(reply);
  if (!check.bad && !check.exception)
    for (int k = 0; k < ReplyRegisterCount(reply) + 1; ++k) (void)ReplyRegister(reply, k);
  (void)ReplyStation(reply);
  (void)ReplyExceptionCode(reply);
  (void)DecodeFrameBytes(reply);
  (void)ParseStationList(reply);

  std::vector<uint16_t> words(1024, 0);
  for (size_t i = 0; i + 1 < size && i / 2 < words.size(); i += 2)
    words[i / 2] = static_cast<uint16_t>((data[i] << 8) | data[i + 1]);
  const int upper = words[0];
  // The same words at the ladder registers and as single blocks of every kind.
  std::vector<uint16_t> registers(1024, 0);
  std::copy(words.begin(), words.begin() + 252, registers.begin() + 512);
  fv::LadderProgram program = DecodeProgram(registers, upper);
  for (const fv::FunctionBlockKindInfo& b : fv::kFunctionBlockKinds)
    for (int n = 0; n <= b.entries + 1; ++n) DecodeBlock(std::span<const uint16_t>(words.data(), 6), b.kind, n, upper, program);
  LadderFrameDecoder frames;
  for (int f = -1; f <= 10; ++f) frames.Decode(std::span<const uint16_t>(words.data() + 10, 10), f, program);
  // Whatever was decoded must encode again without trouble.
  (void)EncodeProgram(program, upper);
  return 0;
}
