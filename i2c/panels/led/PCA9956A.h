#pragma once
// The window of the 24-channel constant-current LED driver PCA9956A: Write All and Read All
// in two blocks, error flags, CLRERR and the register export.

#include "panels/led/ConstantCurrent.h"

#include <QPointer>

namespace kelmora {

extern const CcDesign Pca9956aDesign;

class TfrmPCA9956A : public ConstantCurrentWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9956A(MainFrame* frame) : ConstantCurrentWindow(frame, Pca9956aDesign) {}
};

extern QPointer<TfrmPCA9956A> frmPCA9956A;

} // namespace kelmora
