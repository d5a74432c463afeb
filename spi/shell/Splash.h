#pragma once
// Pardune's quick-start window: an MDI child opened at start while ShowSplash is true, with the
// first steps and a check box that keeps it coming. It closes as soon as another child becomes
// active.

#include "ui/frame/DeviceWindow.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;

namespace pardune {

class TfrmMain;

// The memo's lines.
const QStringList& splashLines();

class TfrmSplash : public DeviceWindow {
    Q_OBJECT
public:
    // Opens at once, visible, in `frame`'s MDI area.
    explicit TfrmSplash(TfrmMain& frame);
    ~TfrmSplash() override; // FormDestroy

    QPlainTextEdit* memSplash = nullptr;
    QCheckBox* chbShow = nullptr;

public slots:
    void chbShowClick();
    // In the middle of the frame's MDI area.
    void centre();

private:
    void FormCreate();
    void FormDeactivate(QMdiSubWindow* activated);

    TfrmMain& main_;
};

extern QPointer<TfrmSplash> frmSplash;

} // namespace pardune
