#pragma once
// The window of the 16-channel constant-current LED driver PCA9955: single-register writes
// under Auto Write and the MODE2 read; no Write All or Read All.

#include "panels/led/ConstantCurrent.h"

#include <QPointer>

namespace kelmora {

extern const CcDesign Pca9955Design;

class TfrmPCA9955 : public ConstantCurrentWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9955(MainFrame* frame) : ConstantCurrentWindow(frame, Pca9955Design) {}
};

extern QPointer<TfrmPCA9955> frmPCA9955;

} // namespace kelmora
