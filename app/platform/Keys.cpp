// Qt key → virtual-key code.
#include "app/platform/Keys.h"

#include "app/KeyCodes.h"

#include <QKeyEvent>

namespace platform {

using namespace fv::app;

// The letter, digit and F-key ranges rely on both Qt and the virtual keys numbering them one after
// another. Qt::Key_C gives VkA + 2, and Key_7 with the keypad modifier gives VkNumpad0 + 7.
int VirtualKey(int k, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return VkA + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return (keypad ? VkNumpad0 : Vk0) + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VkF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VkBack;
    // Shift+Tab arrives as Backtab and still yields the Tab key's code.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VkReturn;
    case Qt::Key_Shift: return VkShift;
    case Qt::Key_Control: return VkControl;
    case Qt::Key_Alt: return VkMenu;
    case Qt::Key_Pause: return VkPause;
    case Qt::Key_CapsLock: return VkCapital;
    case Qt::Key_Escape: return VkEscape;
    case Qt::Key_Space: return VkSpace;
    case Qt::Key_PageUp: return VkPrior;
    case Qt::Key_PageDown: return VkNext;
    case Qt::Key_End: return VkEnd;
    case Qt::Key_Home: return VkHome;
    case Qt::Key_Left: return VkLeft;
    case Qt::Key_Up: return VkUp;
    case Qt::Key_Right: return VkRight;
    case Qt::Key_Down: return VkDown;
    case Qt::Key_Insert: return VkInsert;
    case Qt::Key_Delete: return VkDelete;
    case Qt::Key_NumLock: return VkNumLock;
    case Qt::Key_ScrollLock: return VkScroll;
    // Outside the keypad an asterisk has no key code of its own here, so it gives 0.
    case Qt::Key_Asterisk: return keypad ? VkMultiply : 0;
    // Plus and equals off the keypad both give VkOemPlus. The keypad modifier picks the
    // numeric-pad code for plus, minus, period and slash.
    case Qt::Key_Plus: return keypad ? VkAdd : VkOemPlus;
    case Qt::Key_Equal: return VkOemPlus;
    case Qt::Key_Minus: return keypad ? VkSubtract : VkOemMinus;
    case Qt::Key_Period: return keypad ? VkDecimal : VkOemPeriod;
    case Qt::Key_Slash: return keypad ? VkDivide : VkOemSlash;
    case Qt::Key_Comma: return VkOemComma;
    case Qt::Key_Semicolon: return VkOemSemicolon;
    case Qt::Key_QuoteLeft: return VkOemTilde;
    case Qt::Key_BracketLeft: return VkOemOpenBracket;
    case Qt::Key_Backslash: return VkOemBackslash;
    case Qt::Key_BracketRight: return VkOemCloseBracket;
    case Qt::Key_Apostrophe: return VkOemQuote;
    // Any other key, including keys that produce text, has no code and gives 0.
    default: return 0;
  }
}

// The event's modifiers are passed on, so keypad keys keep their numeric-pad codes.
int VirtualKey(const QKeyEvent& event) { return VirtualKey(event.key(), event.modifiers()); }

}  // namespace platform
