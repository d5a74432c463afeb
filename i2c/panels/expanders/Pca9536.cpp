/*
 * Builds the PCA9536 / PCA9537 window as a four-register panel whose whole design is the constant
 * below.
 */
#include "panels/expanders/Pca9536.h"

namespace kelmora {

QPointer<TfrmPCA9536> frmPCA9536;

namespace {
// No address list here: the window works at one fixed address only.
constexpr FourRegisterWindow chip{
    .caption = "PCA9536 / PCA9537 I/O Expanders",
    .chip = findFourRegisterChip("PCA9536"),
    .fixedAddress = "0x82",
    .substitute = Status::HardwareNotDetected,
    .writeAllStop = ChainStop::AtLinkFailure,
};
} // namespace

TfrmPCA9536::TfrmPCA9536(MainFrame* frame) : FourRegisterPanel(frame, chip) {}

} // namespace kelmora
