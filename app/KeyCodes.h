// Virtual-key codes the key handlers compare against; the platform layer maps the toolkit's
// keys onto these numbers once, so key tables read with the familiar values.
#pragma once

namespace fv::app {

enum VirtualKey : int {
  VkBack = 8,
  VkTab = 9,
  VkReturn = 13,
  VkShift = 16,
  VkControl = 17,
  VkMenu = 18,  // Alt
  VkPause = 19,
  VkCapital = 20,
  VkEscape = 27,
  VkSpace = 32,
  VkPrior = 33,  // PageUp
  VkNext = 34,   // PageDown
  VkEnd = 35,
  VkHome = 36,
  VkLeft = 37,
  VkUp = 38,
  VkRight = 39,
  VkDown = 40,
  VkInsert = 45,
  VkDelete = 46,
  Vk0 = 48,  // '0'..'9' are 48..57
  VkA = 65,  // 'A'..'Z' are 65..90
  VkNumpad0 = 96,  // .. VkNumpad9 = 105
  VkMultiply = 106,
  VkAdd = 107,
  VkSubtract = 109,
  VkDecimal = 110,
  VkDivide = 111,
  VkF1 = 112,  // .. VkF12 = 123
  VkF12 = 123,
  VkNumLock = 144,
  VkScroll = 145,
  VkOemSemicolon = 186,
  VkOemPlus = 187,
  VkOemComma = 188,
  VkOemMinus = 189,
  VkOemPeriod = 190,
  VkOemSlash = 191,
  VkOemTilde = 192,
  VkOemOpenBracket = 219,
  VkOemBackslash = 220,
  VkOemCloseBracket = 221,
  VkOemQuote = 222,
};

}  // namespace fv::app
