#pragma once
// Pardune's power warning: the shared warning with OK alone; its close box leaves the supply as
// it was.

#include "ui/frame/PowerWarning.h"

#include <QPointer>

namespace pardune {

class TfrmMain;

class TdlgWarning : public PowerWarningDialog {
    Q_OBJECT
public:
    explicit TdlgWarning(TfrmMain& frame, QWidget* parent = nullptr);
};

// The warning while it is shown.
extern QPointer<TdlgWarning> dlgWarning;

} // namespace pardune
