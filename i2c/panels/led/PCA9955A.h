#pragma once
// The window of the 16-channel constant-current LED driver PCA9955A with gradation control: a
// new window on every click of its menu item, each with its own state.

#include "panels/led/ConstantCurrent.h"

#include <QPointer>

namespace kelmora {

extern const CcDesign Pca9955aDesign;

class TfrmPCA9955A : public ConstantCurrentWindow {
    Q_OBJECT
public:
    explicit TfrmPCA9955A(MainFrame* frame) : ConstantCurrentWindow(frame, Pca9955aDesign) {}
};

extern QPointer<TfrmPCA9955A> frmPCA9955A;

} // namespace kelmora
