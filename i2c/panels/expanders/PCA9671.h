#pragma once
// The window of the 16-bit quasi-bidirectional expanders (PCA9671, PCA9673, PCA9675, PCF8575,
// PCA8575) and the address tables their launchers copy into it. A launcher creates a new
// window on every click; frmPCA9671 names the newest and is emptied when any of them goes.

#include "panels/expanders/PortExpanderPanel.h"

#include <QPointer>

#include <array>

namespace kelmora {

namespace PCA9671 {
extern const std::array<const char*, 64> PCA9671Addresses;
extern const std::array<const char*, 16> PCA9673Addresses;
extern const std::array<const char*, 8> PCF8575Addresses;
} // namespace PCA9671

class TfrmPCA9671 : public PortExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9671(MainFrame* frame);
    ~TfrmPCA9671() override;
};

extern QPointer<TfrmPCA9671> frmPCA9671;

} // namespace kelmora
