#pragma once

#include "core/MsgBox.h"

namespace MsgBox {

// The modal message-box window for the request; the window InstallCoreUi gives MsgBox::Show.
int32_t ShowWindow(const Request& request);

}  // namespace MsgBox
