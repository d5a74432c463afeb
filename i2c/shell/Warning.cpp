/*
 * Defines the shown power warning and its two buttons' names.
 */
#include "shell/Warning.h"

namespace kelmora {

QPointer<TdlgWarning> dlgWarning;

const PowerWarningSpec warningSpec{"btnFill", "AdvGlowButton1"};

} // namespace kelmora
