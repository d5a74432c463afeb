#pragma once
// The window of the 8-bit quasi-bidirectional expanders (PCA9670, PCA9672, PCA9674, PCA9674A,
// PCF8574, PCF8574A, PCA8574, PCA8574A) and the address tables their launchers copy into it.
// A launcher creates a new window on every click; frmPCA9670 names the newest and is emptied
// when any of them goes.

#include "panels/expanders/PortExpanderPanel.h"

#include <QPointer>

#include <array>

namespace kelmora {

namespace PCA9670 {
extern const std::array<const char*, 64> PCA9670Addresses;
extern const std::array<const char*, 16> PCA9672Addresses;
extern const std::array<const char*, 62> PCA9674AAddresses;
extern const std::array<const char*, 8> PCF8574Addresses;
extern const std::array<const char*, 8> PCF8574AAddresses;
} // namespace PCA9670

class TfrmPCA9670 : public PortExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9670(MainFrame* frame);
    ~TfrmPCA9670() override;
};

extern QPointer<TfrmPCA9670> frmPCA9670;

} // namespace kelmora
