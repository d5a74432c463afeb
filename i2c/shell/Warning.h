#pragma once
// Kelmora's power warning: the shared warning with OK and Cancel.

#include "ui/frame/PowerWarning.h"

#include <QPointer>

namespace kelmora {

class TfrmMain;

class TdlgWarning : public PowerWarningDialog {
    Q_OBJECT
public:
    explicit TdlgWarning(TfrmMain& frame, QWidget* parent = nullptr);
};

// The warning while it is shown.
extern QPointer<TdlgWarning> dlgWarning;

} // namespace kelmora
