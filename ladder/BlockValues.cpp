// Function-block entries decoded as stored.
#include "ladder/BlockValues.h"

namespace fv {

namespace {

int Hi(uint8_t b) { return b >> 4; }
int Lo(uint8_t b) { return b & 0x0F; }
int Bcd4(const FunctionBlockEntry& e, int i) { return BcdPairToInt(e.d[static_cast<size_t>(i)], e.d[static_cast<size_t>(i + 1)]); }
BlockInput Ref(const FunctionBlockEntry& e, int i) { return {e.d[static_cast<size_t>(i)], e.d[static_cast<size_t>(i + 1)]}; }

}  // namespace

BlockValues DecodeBlockValues(ElementKind kind, const FunctionBlockEntry& e) {
  BlockValues v;
  v.kind = kind;
  const auto& d = e.d;
  switch (kind) {
    case ElementKind::T:
      v.mode = Hi(d[0]);
      v.value = {Bcd4(e, 1), Bcd4(e, 3), 0, 0};
      v.base = {Lo(d[7]), Hi(d[7])};
      v.input = {Ref(e, 5), BlockInput{' ', ' '}};
      break;
    case ElementKind::C:
      v.mode = Hi(d[0]);
      v.value = {Bcd4(e, 1), 0, 0, 0};
      v.input = {Ref(e, 3), Ref(e, 5)};
      break;
    case ElementKind::G:
      v.mode = Hi(d[0]);
      v.quantity = Lo(d[0]);
      v.unit = Lo(d[6]);
      v.value = {Hi(d[5]) * 10000 + Bcd4(e, 1), Lo(d[5]) * 10000 + Bcd4(e, 3), 0, 0};
      break;
    case ElementKind::H:
      v.mode = Hi(d[0]) + 1;
      v.value = {Hi(d[9]) * 10000 + Bcd4(e, 1), Lo(d[9]) * 10000 + Bcd4(e, 3), 0, 0};
      v.input = {Ref(e, 5), Ref(e, 7)};
      break;
    case ElementKind::F:
      v.source = {Hi(d[0]), Lo(d[0])};
      v.value = {Hi(d[13]) * 10000 + Bcd4(e, 1), Lo(d[13]) * 10000 + Bcd4(e, 3), Hi(d[14]) * 10000 + Bcd4(e, 5),
                 Lo(d[14]) * 10000 + Bcd4(e, 7)};
      v.input = {Ref(e, 9), Ref(e, 11)};
      break;
    default: break;
  }
  return v;
}

std::vector<BlockField> BlockFieldsOf(const BlockValues& v) {
  auto num = [](int n) { return std::to_string(n); };
  auto ref = [](const BlockInput& r) { return ElementRefText(r.data()); };
  switch (v.kind) {
    case ElementKind::T:
      return {{"mode", num(v.mode)},         {"base1", num(v.base[0])},    {"base2", num(v.base[1])},
              {"preset1", num(v.value[0])},  {"preset2", num(v.value[1])}, {"reset", ref(v.input[0])}};
    case ElementKind::C:
      return {{"mode", num(v.mode)}, {"dir", ref(v.input[0])}, {"reset", ref(v.input[1])}, {"preset", num(v.value[0])}};
    case ElementKind::G:
      return {{"mode", num(v.mode)},       {"quantity", num(v.quantity)}, {"unit", num(v.unit)},
              {"upper", num(v.value[0])},  {"lower", num(v.value[1])}};
    case ElementKind::H:
      return {{"mode", num(v.mode)}, {"dir", ref(v.input[0])}, {"reset", ref(v.input[1])},
              {"a2", num(v.value[0])},  {"c", num(v.value[1])}};
    case ElementKind::F:
      return {{"setsrc", num(v.source[0])},  {"segsrc", num(v.source[1])},  {"acc", num(v.value[0])},
              {"dec", num(v.value[1])},      {"setfreq", num(v.value[2])},  {"segfreq", num(v.value[3])},
              {"fwdrev", ref(v.input[0])},   {"term", ref(v.input[1])}};
    default: return {};
  }
}

}  // namespace fv
