/*
 * Defines the shown-warning pointer and Pardune's warning button spec.
 */
#include "shell/Warning.h"

namespace pardune {

QPointer<TdlgWarning> dlgWarning;

const PowerWarningSpec warningSpec{"btnClose", nullptr};

} // namespace pardune
