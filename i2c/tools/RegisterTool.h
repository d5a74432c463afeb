#pragma once
// What the slider, bit and spin windows of the user-definable device share. Each is bound to one
// register, the one in its caption ("0x1F"): its activation and every change first select that
// register's cell in the device grid, so several windows for different registers each act on
// their own. A change puts the value into the cell and, with Auto Write on, writes it; a write
// frame that did not go out whole gives status 170 and switches Auto Write off in that window.

#include "link/StatusTexts.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class AutoWriteBox;
class QLabel;

namespace kelmora {

class TfrmLongI2C;

class RegisterTool : public QWidget {
    Q_OBJECT
public:
    // The status of a write frame that did not go out whole.
    static constexpr TAdapterStatus NotSent = 170;

    QLabel* lblRegName = nullptr;
    AutoWriteBox* autoWrite() const { return autoWrite_; }
    TfrmLongI2C* device() const { return device_; }

    // The register in the caption ("0x1F" gives 0x1F); nullopt (after the conversion error) when
    // the caption holds none.
    std::optional<int> registerNumber();
    void setRegisterName(const QString& name);
    // Loads the value of the device's current cell, shows the window and attaches the handlers.
    void start();
    // Writes `value` to the current register of the device window.
    void I2CWrite(std::uint8_t value);

protected:
    RegisterTool(TfrmLongI2C& device, QWidget* parent, const char* autoName,
                 const QString& autoHint);
    // The value control shows `value`, its change handling detached.
    virtual void showValue(std::uint8_t value) = 0;
    // The value control was changed by the user.
    void valueChanged(std::uint8_t value);
    // Activation: selects the register's cell and reloads the value control from it.
    virtual void FormActivate();
    bool event(QEvent* event) override;
    // The value of the register's cell; nullopt (after the conversion error) when it is no hex.
    std::optional<std::uint8_t> cellValue();
    bool selectOwnRegister();

    void layoutWith(QWidget* control);

    bool attached_ = false; // the handlers run (after start)

private:
    void autoClicked();

    QPointer<TfrmLongI2C> device_;
    AutoWriteBox* autoWrite_ = nullptr;
};

} // namespace kelmora
