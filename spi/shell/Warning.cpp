#include "shell/Warning.h"

#include "shell/Main.h"

namespace pardune {

QPointer<TdlgWarning> dlgWarning;

namespace {
constexpr PowerWarningSpec parduneWarning{"btnClose", nullptr};
}

TdlgWarning::TdlgWarning(TfrmMain& frame, QWidget* parent)
    : PowerWarningDialog(frame, parduneWarning, parent) {}

} // namespace pardune
