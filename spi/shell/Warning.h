#pragma once
// Pardune's power warning: the shared warning with OK alone; its close box leaves the supply as
// it was.

#include "ui/frame/PowerWarning.h"

#include <QPointer>

namespace pardune {

using TdlgWarning = PowerWarningDialog;

// The warning's buttons.
extern const PowerWarningSpec warningSpec;

// The warning while it is shown.
extern QPointer<TdlgWarning> dlgWarning;

} // namespace pardune
