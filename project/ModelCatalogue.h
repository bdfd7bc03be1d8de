// The 26 drive models the program knows: list order, horsepower codes, names and the string ids
// of their names and rated-data texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fv {

struct ModelInfo {
    int Code;           // HorsepowerCode, also parameter 15-00
    const char* Name;   // 12 characters, e.g. "ZUTHA*200040"
    int NameId;         // string id of the name
    int RatedTextId;    // string id of the rated-data text
};

inline constexpr int kModelCount = 26;

// The catalogue in model-list order.
const std::array<ModelInfo, kModelCount>& ModelCatalogue();

// List index -> code; an index outside the list gives the first model's code.
int ModelCodeOfIndex(int index);
// Code -> list index; a code not in the list maps to index 0.
int ModelIndexOfCode(int code);
// True when the code is one of the 26 models.
bool IsKnownModel(int code);
// List index -> rated-data string id; any other index gives 4015.
int RatedTextIdOfIndex(int index);
// The argument of the status text "Model:%s": a blank and the model name, or " xxxxxxxxxxxx".
std::string ModelStatusArgument(int code);
// The status text filled in: format is string 1025 ("Model:%s"); its single %s takes the argument.
std::string ModelStatusText(int code, std::string_view format = "Model:%s");

} // namespace fv
