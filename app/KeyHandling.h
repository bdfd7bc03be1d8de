// The client's key rules: Ctrl shortcuts that run commands without the enabling rules, key
// forwarding to the document, preview paging and zoom (+, -), and F1. Pure, so the rules are testable alone.
#pragma once

namespace fv::app {

// The key state of the run-time record (`CtrlDown`, `LastKeyCode`).
struct KeyState {
  bool CtrlDown = false;
  int LastKeyCode = 0;
};

// What the client does for one key press, in this order: run directCommand (when not 0) or
// send NotifyKeyDown, then send previewCode (when not 0), then, when help is set, run Help
// and clear CtrlDown.
struct KeyDownActions {
  int directCommand = 0;
  bool notifyKeyDown = false;
  int previewCode = 0;
  bool help = false;
};

// Updates LastKeyCode and CtrlDown for a key press and returns the actions. shiftHeld and
// ctrlHeld: the modifier keys the keyboard reports down with this key. Ctrl+Shift+Z is Redo;
// Z and Y follow ctrlHeld too, so holding Ctrl and typing Z undoes step after step (the other
// shortcuts end with the release of their key).
KeyDownActions PlanKeyDown(int vk, KeyState& state, bool previewMode, bool projectModified,
                           bool shiftHeld = false, bool ctrlHeld = false);

// A key release: LastKeyCode := vk and CtrlDown cleared; the caller then sends NotifyKeyUp.
void ApplyKeyUp(int vk, KeyState& state);

// The command a Ctrl+key runs (0 when the key has none); 'S' is one of them.
int CtrlShortcutCommand(int vk, bool shiftHeld = false);

}  // namespace fv::app
