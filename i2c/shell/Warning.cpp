#include "Warning.h"

#include "Main.h"

QPointer<TdlgWarning> dlgWarning;

namespace {
constexpr PowerWarningSpec kelmoraWarning{"btnFill", "AdvGlowButton1"};
}

TdlgWarning::TdlgWarning(TfrmMain& frame, QWidget* parent)
    : PowerWarningDialog(frame, kelmoraWarning, parent) {}
