// Key rules of the MDI client.
#include "app/KeyHandling.h"

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"

namespace fv::app {

// Letters compare as their uppercase character codes, which equal the VirtualKey values 65..90.
int CtrlShortcutCommand(int vk, bool shiftHeld) {
  switch (vk) {
    case 'Y': return CmRedo;
    case 'Z': return shiftHeld ? CmRedo : CmUndo;
    case 'N': return CmNew;
    case 'O': return CmOpen;
    case 'P': return CmPrint;
    case 'Q': return CmLadderQuit;
    case 'R': return CmLadderRun;
    case 'S': return CmSave;
    case 'T': return CmLadderStop;
    default: return 0;
  }
}

KeyDownActions PlanKeyDown(int vk, KeyState& state, bool previewMode, bool projectModified,
                           bool shiftHeld, bool ctrlHeld) {
  KeyDownActions a;
  // LastKeyCode is recorded on every press, before any branch.
  state.LastKeyCode = vk;
  if (vk == VkControl) state.CtrlDown = true;
  const bool undoKey = ctrlHeld && (vk == 'Z' || vk == 'Y');
  // ApplyKeyUp clears CtrlDown on the release of any key, so a second Z while Ctrl is still held
  // arrives with CtrlDown false. ctrlHeld then keeps it an Undo: Ctrl down, Z down, Z up, Z down
  // gives Undo twice.
  if (state.CtrlDown || undoKey) {
    const int command = CtrlShortcutCommand(vk, shiftHeld);
    if (command == CmSave) {
      if (projectModified) a.directCommand = command;  // nothing to save: the key does nothing
    } else if (command != 0) {
      a.directCommand = command;
    } else {
      // A Ctrl combination with no shortcut is forwarded to the document.
      a.notifyKeyDown = true;
    }
  } else {
    a.notifyKeyDown = true;
    // Paging and zoom keys act only outside the Ctrl path, and are forwarded as well.
    if (previewMode) {
      if (vk == VkPrior || vk == VkUp) a.previewCode = PreviewPageUp;
      if (vk == VkNext || vk == VkDown) a.previewCode = PreviewPageDown;
      if (vk == VkAdd || vk == VkOemPlus) a.previewCode = PreviewZoomIn;
      if (vk == VkSubtract || vk == VkOemMinus) a.previewCode = PreviewZoomOut;
    }
  }
  // F1 asks for help whether or not Ctrl is down.
  a.help = (vk == VkF1);
  return a;
}

// Any key release clears CtrlDown, not only the release of Ctrl.
void ApplyKeyUp(int vk, KeyState& state) {
  state.LastKeyCode = vk;
  state.CtrlDown = false;
}

}  // namespace fv::app
