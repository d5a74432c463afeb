#pragma once
// The "Software Reset" group of the expander windows: the I2C general call (address 00h) with
// the software-reset byte 06h, which resets every chip on the bus that takes it, whatever
// address the window has selected. The status is shown; a frame not sent whole shows the
// window's substitute status.
//
// A reset call sent with status 0 puts the chips back at their power-on values: the registers a
// window holds in a RegisterDevice go back to the map's power-on values with them, while the
// window's fields keep what they show. A failed call leaves the held values as they were.

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"

#include <QGroupBox>

#include <cstdint>
#include <span>

namespace kelmora {

// Sends the reset call `frame` and, on status 0, resets the values `held` holds (none: nothing
// held). Returns the call's status.
TAdapterStatus sendSoftwareReset(RegisterIo& io, std::span<const std::uint8_t> frame,
                                 TAdapterStatus substitute, RegisterDevice* held);

class SoftwareResetGroup : public QGroupBox {
    Q_OBJECT
public:
    // `held`: the window's registers, which a successful reset puts back at their power-on
    // values (none for a window that holds none).
    SoftwareResetGroup(RegisterIo& io, TAdapterStatus substitute, QWidget* parent,
                       RegisterDevice* held = nullptr);

public slots:
    void btnResetClick();

private:
    RegisterIo& io_;
    TAdapterStatus substitute_;
    RegisterDevice* held_;
};

} // namespace kelmora
