// The ladder dialogs' names for the dialog base and the Latin-1 helpers of app/platform.
#pragma once

#include <string>

#include "app/platform/Latin1.h"
#include "app/platform/LoadedDialog.h"

namespace ladderui {

using platform::LoadedDialog;
inline QString Q(const std::string& s) { return platform::Latin1(s); }
inline std::string S(const QString& s) { return platform::Bytes(s); }

}  // namespace ladderui
