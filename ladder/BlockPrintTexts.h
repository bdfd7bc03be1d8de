// The printed form of function-block settings: the preset column and the mode of the block
// listing, built from the coil dialog's decoders so there is one reading of the block bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ladder/BlockSettings.h"

namespace fv {

// The words the printed forms put around the digits (from the print texts).
struct BlockPrintWords {
  std::string sec = "sec", min = "min", reset = "Reset:", direct = "Direct:", select = "Select:";
  std::string accDec = "Acc/Dec:", setSeg = "Set/Seg:", fwdRev = "FWD/REV:", tmCtrl = "TM Ctrl:";
  std::string dir = "Dir:", re = "Re:";
};

// Mode number as stored (high nibble of d0; encoder mode is that plus one); 0 means "No mode".
int StoredBlockMode(ElementKind kind, const FunctionBlockEntry& e);

// One text per printed row: one for T, C, G, H, three for F.
std::string TimerPresetPrintText(const TimerSettings& s, const BlockPrintWords& w);
std::string CounterPresetPrintText(const CounterSettings& s, const BlockPrintWords& w);
std::string AnalogPresetPrintText(const AnalogSettings& s, const BlockPrintWords& w);
std::string EncoderPresetPrintText(const EncoderSettings& s, const BlockPrintWords& w);
std::array<std::string, 3> ControlPresetPrintTexts(const ControlSettings& s, const BlockPrintWords& w);
// The preset rows of one entry of any function-block kind.
std::vector<std::string> BlockPresetPrintTexts(ElementKind kind, const FunctionBlockEntry& e, const BlockPrintWords& w);

}  // namespace fv
