#pragma once
// One chip group of the bus switch and multiplexer windows: a group box holding the chip's
// address (a list, or a fixed address shown as text), its own Auto Write box and a "Control
// Register" box with a two-digit display of the control byte and Write and Read buttons (their
// "Tag" the group number). The window adds its channel controls to channelArea().
//
// The control byte is the only byte of a write (01 00 00 01 AW c) and is read back with a
// one-byte read (01 20 00 01 AR); a frame not sent whole, or a reply that did not come whole,
// gives status 170. Every status is shown. The address is taken from the list each time, so
// an item selected from code (the launcher) counts from the next frame on.

#include "link/StatusTexts.h"

#include <QGroupBox>

#include <cstdint>
#include <memory>
#include <optional>

class AddressSelector;
class AutoWriteBox;
class BitBoxGroup;
class MainFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RegisterIo;

namespace kelmora {

struct ControlGroupSpec {
    const char* caption;   // of the group box: "PCA9543A"
    const char* name;      // objectName of the group box
    const char* control;   // "grbPCA9543Control"
    const char* display;   // "edtPCA9543Control"
    const char* write;     // "btnPCA9543Write"
    const char* writeHint; // "Write PCA9543A Control Register"
    const char* read;      // "btnPCA9543Read"
    const char* readHint;
    const char* autoWrite; // "chbPCA9543Auto"
    const char* address;   // "cmbPCA9543Address"; nullptr: the fixed address as text
    const char* addressHint;
    int addresses = 8; // items "0xE0", "0xE2", ... of the list
    std::uint8_t fixedAddress = 0xE0;
};

class ControlByteGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr std::uint8_t FirstAddress = 0xE0;

    ControlByteGroup(const ControlGroupSpec& setup, int number, MainFrame* frame, QWidget* parent);
    ~ControlByteGroup() override;

    int number() const { return number_; }
    QVBoxLayout* channelArea() const { return channels_; }
    // Adds a group box `caption` (objectName `boxName`) of `count` boxes "Channel 0", ... named
    // by `namePattern` ("%1" the channel) to the channel area, Channel 0 at the top; read-only
    // ones only display.
    BitBoxGroup* addChannelBoxes(const char* boxName, const char* caption, const char* hint,
                                 const char* namePattern, int count, bool readOnly);
    AddressSelector* addressList() const { return list_; }

    bool autoWrite() const;
    // The display: the control byte as two upper-case hex digits.
    void setDisplay(std::uint8_t value);
    std::optional<std::uint8_t> display() const;

    // The frames; the read gives the control byte when its status is 0.
    TAdapterStatus writeControl(std::uint8_t value);
    // The Write button: the displayed value.
    void writeDisplayed();
    std::optional<std::uint8_t> readControl();

signals:
    void writeClicked(int number);
    void readClicked(int number);

private:
    std::optional<std::uint8_t> address() const;

    int number_;
    std::uint8_t fixedAddress_;
    std::unique_ptr<RegisterIo> io_;
    AddressSelector* list_ = nullptr;
    AutoWriteBox* autoWrite_ = nullptr;
    QLabel* display_ = nullptr;
    QVBoxLayout* channels_ = nullptr;
};

} // namespace kelmora
