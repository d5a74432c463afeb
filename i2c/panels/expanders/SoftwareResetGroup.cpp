/*
 * Builds the expander windows' "Software Reset" group and sends its reset call, a one-byte write
 * of the reset byte to the general-call address through the window's RegisterIo. The button's slot
 * and the free function share one send path, which TaggedExpanderPanel also uses with a frame of
 * its own, so the held registers are reset the same way in both.
 */
#include "panels/expanders/SoftwareResetGroup.h"

#include "link/Frames.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {
constexpr std::uint8_t GeneralCall = 0x00;
constexpr std::uint8_t SoftwareReset = 0x06;
} // namespace

TAdapterStatus sendSoftwareReset(RegisterIo& io, std::span<const std::uint8_t> frame,
                                 TAdapterStatus substitute, RegisterDevice* held) {
    const TAdapterStatus status = io.writeFrame(frame, substitute);
    // Only a status of 0 resets the held values; a failed or substituted frame leaves them as last
    // read or written, and a null `held` means the window keeps none.
    if (status == Status::Success && held)
        held->reset();
    return status;
}

SoftwareResetGroup::SoftwareResetGroup(RegisterIo& io, TAdapterStatus substitute, QWidget* parent,
                                       RegisterDevice* held)
    : QGroupBox(QStringLiteral("Software Reset"), parent), io_(io), substitute_(substitute),
      held_(held) {
    setObjectName(QStringLiteral("grbSoftwareReset"));
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The Software Reset Call allows all the devices on "
                                           "the I2C-bus to be reset to the power-up state."),
                            this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* send = new QPushButton(QStringLiteral("Send"), this);
    send->setObjectName(QStringLiteral("btnReset"));
    connect(send, &QPushButton::clicked, this, &SoftwareResetGroup::btnResetClick);
    column->addWidget(send, 0, Qt::AlignLeft);
}

void SoftwareResetGroup::btnResetClick() {
    // The returned status is dropped here; sendSoftwareReset has already used it to decide whether
    // the held registers go back to power-on values.
    const std::uint8_t bytes[] = {SoftwareReset};
    sendSoftwareReset(io_, Frame::i2cWrite(GeneralCall, bytes), substitute_, held_);
}

} // namespace kelmora
