#include "shell/Warning.h"

#include "shell/Main.h"

namespace kelmora {

QPointer<TdlgWarning> dlgWarning;

namespace {
constexpr PowerWarningSpec kelmoraWarning{"btnFill", "AdvGlowButton1"};
}

TdlgWarning::TdlgWarning(TfrmMain& frame, QWidget* parent)
    : PowerWarningDialog(frame, kelmoraWarning, parent) {}

} // namespace kelmora
