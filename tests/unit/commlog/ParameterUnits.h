// The unit after a parameter's value, from its description in the program's string table (the
// row's description id is 8007 + its place in code order), as the windows will give it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "app/TextTable.h"
#include "commlog/FrameWords.h"
#include "link/RegisterMap.h"
#include "project/ParameterTable.h"

namespace fv::test {

inline commlog::WordsContext ParameterUnitsFromStrings()
{
  static const TextTable texts = [] {
    std::ifstream in(std::string(FV_SOURCE_DIR) + "/resources/fvtexts/strings/strings.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return TextTable::Parse(s.str());
  }();
  commlog::WordsContext c;
  c.unit = [](int code) {
    const auto& codes = link::MappedParameterCodes();
    for (size_t row = 0; row < codes.size(); ++row)
      if (codes[row] == code) return commlog::UnitInDescription(texts.Text(kFirstDescriptionId + static_cast<int>(row)));
    return std::string();
  };
  return c;
}

}  // namespace fv::test
