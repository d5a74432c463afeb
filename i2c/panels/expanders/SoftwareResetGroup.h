#pragma once
// The "Software Reset" group of the expander windows: the I2C general call (address 00h) with
// the software-reset byte 06h, which resets every chip on the bus that takes it, whatever
// address the window has selected. The status is shown; a frame not sent whole shows the
// window's substitute status.

#include "devices/RegisterIo.h"

#include <QGroupBox>

namespace kelmora {

class SoftwareResetGroup : public QGroupBox {
    Q_OBJECT
public:
    SoftwareResetGroup(RegisterIo& io, TAdapterStatus substitute, QWidget* parent);

public slots:
    void btnResetClick();

private:
    RegisterIo& io_;
    TAdapterStatus substitute_;
};

} // namespace kelmora
