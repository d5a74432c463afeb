#pragma once
// Kelmora's power warning: the shared warning with OK and Cancel.

#include "ui/frame/PowerWarning.h"

#include <QPointer>

namespace kelmora {

using TdlgWarning = PowerWarningDialog;

// The warning's buttons.
extern const PowerWarningSpec warningSpec;

// The warning while it is shown.
extern QPointer<TdlgWarning> dlgWarning;

} // namespace kelmora
