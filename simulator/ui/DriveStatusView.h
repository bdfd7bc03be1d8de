// What the Inverter Status window shows: the drive's status bits, measured values and fault code,
// filled by the simulator (reverse bit only) or by the online monitor's reads.
#pragma once

#include <array>
#include <string_view>

#include "simulator/LiveState.h"

namespace fv {


// Fault text by fault code; empty for codes without a text.
constexpr std::string_view FaultText(int code) {
  struct Entry {
    int code;
    std::string_view text;
  };
  constexpr Entry kFaults[] = {
      {1, "CPF"},   {2, "EPR"},   {3, "-OV-"},  {4, "-LV-"},  {5, "-OH-"},  {10, "OC-D"},
      {11, "OC-A"}, {12, "OC-C"}, {13, "OV-C"}, {14, "OH-C"}, {15, "OVSP"}, {16, "CTER"},
      {17, "OC-S"}, {20, "-OC-"}, {21, "OL1"},  {22, "OL2"},  {23, "OL3"},  {24, "LV-C"},
      {29, "Err8"}, {30, "STP0"}, {31, "STP1"}, {32, "STP2"}, {33, "E.S."}, {34, "b.b."},
      {35, "ATER"}, {36, "PDER"}, {37, "EFO"},  {38, "ECER"}, {39, "Err4"}, {40, "LOC"},
      {41, "Err1"}, {42, "Err2"}, {43, "Err5"}, {44, "Err6"}, {45, "Err7"},
  };
  for (const Entry& e : kFaults)
    if (e.code == code) return e.text;
  return {};
}

}  // namespace fv
