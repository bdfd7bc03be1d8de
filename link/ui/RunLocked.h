// A link procedure run with every other command locked: its progress window lets events
// through, and no command may start in between two of its requests.
#pragma once

#include "app/ui/MyEditClient.h"
#include "link/ui/GuiLinkUi.h"

namespace fv::link::ui {

template <class Procedure>
auto RunLocked(MyEditClient* client, GuiLinkUi& ui, Procedure procedure) {
  ui.ResetCancel();
  client->SetCommandsLocked(true);
  auto result = procedure();
  client->SetCommandsLocked(false);
  return result;
}

}  // namespace fv::link::ui
