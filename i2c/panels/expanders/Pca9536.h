#pragma once
// The PCA9536 / PCA9537 window: four registers of four I/O bits at the fixed address the
// launcher puts into lblAddress.

#include "panels/expanders/FourRegisterPanel.h"

#include <QPointer>

namespace kelmora {

class TfrmPCA9536 : public FourRegisterPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9536(MainFrame* frame);
};

extern QPointer<TfrmPCA9536> frmPCA9536;

} // namespace kelmora
