#pragma once
// The windows of the LED dimmers and blinkers with two blink channels (prescaler and PWM
// register each) and LED selector registers: PCA9530, PCA9531, PCA9532, PCA9533 (dimmers) and
// PCA9550, PCA9551, PCA9552, PCA9553 (blinkers). One implementation; each chip's differences are
// a LedSelectorTable table in its own unit, which also holds the unit's address and registers
// (LedSelectorUnit) and the thin window class of the chip's name. The register map is the chip's
// row in devices/maps/LedSelectorMaps.h, which the simulated chip reads too.
//
// Register numbers: inputs first (one, two on the 16-LED chips), then PSC0, PWM0, PSC1, PWM1 and
// LS0 up. A sub-address with 0x10 added asks the chip to step its pointer after every byte; the
// pointer wraps from the last register to register 0, which Read All relies on: it starts at
// register 1 and gets the input register(s) last.

#include "devices/RegisterDevice.h"
#include "devices/maps/LedSelectorMaps.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class AddressSelector;
class AutoWriteBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kelmora {

// How a window shows an LED's code beside its switch.
enum class LedReadout {
    Text,     // lblLEDn below the switch: "OFF", "ON", "PWM0", "PWM1"
    RowLabels // four labels beside the switch, the current code's highlighted
};

struct LedRowLook {
    const char* normal = "#000000";    // font colour of the other codes
    const char* highlight = "#0000FF"; // font colour of the current code
    const char* background = nullptr;  // label background; nullptr: the window's
    bool shortFirstNames = false;      // LED 0's labels lblOff, lblOn, lblPWM0Rate, lblPWM1Rate
};

// Statuses a window shows when a frame did not go out whole or no reply came.
struct LedSentinels {
    TAdapterStatus writeByte = Status::NoHardwareConnected;
    TAdapterStatus writeAll = Status::NoHardwareConnected;
    TAdapterStatus readAll = Status::NoHardwareConnected;
    TAdapterStatus readInput = Status::NoHardwareConnected;
};

struct LedSelectorTable {
    const char* caption = "";
    const LedSelectorMap* map = nullptr; // the chip's registers
    int leds = map->leds;                // 2, 4, 8 or 16
    bool blinker = map->blinker;         // blinkers: code 0 lights the LED ("ON"), code 1 is "OFF"
    int timeBase = 152;                  // period (p + 1) / timeBase seconds
    bool inverseDuty = false;            // duty read-out 100 - p / 256 x 100
    std::array<int, 2> frequencyDecimals{3, 3}; // per channel
    std::uint8_t firstAddress = 0xC0;
    int addressCount = 8;
    int defaultItem = 0;              // item FormCreate selects; -1: the window has no FormCreate
    const char* designFrequency = ""; // frequency texts until a period slider moves
    const char* registersCaption = "Registers (hex)";
    const char* labelPrefix = ""; // put before every register label
    LedReadout readout = LedReadout::Text;
    LedRowLook rows{};
    const char* addressHint = "I²C Address Selection";
    const char* autoWriteHint = "Send any changes immediately to device";
    const char* ledSelectHint = nullptr; // nullptr: none
    LedSentinels sentinels{};

    constexpr int lsCount() const { return map->lsCount(); }
    constexpr int inputCount() const { return map->inputCount(); }
    constexpr std::uint8_t prescalerRegister(int channel) const {
        return map->prescalerRegister(channel);
    }
    constexpr std::uint8_t pwmRegister(int channel) const { return map->pwmRegister(channel); }
    constexpr std::uint8_t lsRegister(int i) const { return map->lsRegister(i); }
    constexpr int registerCount() const { return map->registerCount(); }
};

// Unit-level state of a chip's window unit: the 8-bit write address and the chip's registers as
// the window last set or read them, with the LED selectors (LS0 up) as a view of their values.
struct LedSelectorUnit {
    explicit LedSelectorUnit(const LedSelectorTable& chip);

    std::uint8_t DeviceAddress = 0;
    RegisterDevice Device;
    std::span<std::uint8_t> LEDSelect;
};

// Texts of the LED codes as the text read-out shows them.
const char* ledCodeText(const LedSelectorTable& chip, int code);

class LedSelectorWindow : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    static constexpr std::uint8_t AutoIncrement = 0x10;

    LedSelectorWindow(MainFrame* frame, const LedSelectorTable& chip, LedSelectorUnit& unit);

    const LedSelectorTable& chip() const { return chip_; }
    LedSelectorUnit& unit() const { return unit_; }
    RegisterRows registerMap() const override { return chip_.map->registers; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return &unit_.Device; }
    AddressSelector* addressList() const { return cmbAddress; }

    // One-register write: off goes Auto Write when the status is not 0.
    void WriteByte(std::uint8_t subaddress, std::uint8_t databyte);

public slots:
    void trbPeriod0Change(int position) { periodChange(0, position); }
    void trbPeriod1Change(int position) { periodChange(1, position); }
    void trbDC0Change(int position) { dutyChange(0, position); }
    void trbDC1Change(int position) { dutyChange(1, position); }
    // The switch of LED `led` moved to `code`.
    void vswLEDChange(int led, int code);
    void btnWriteClick();
    void btnReadClick();
    void btnReadInputClick();
    void cmbAddressChange(int index);

protected:
    // Selects the chip's default address item and takes its address (not in every window).
    void FormCreate();

private:
    void build();
    QGroupBox* buildLedGroup();
    QGroupBox* buildChannel(int channel);
    QGroupBox* buildRegisters();
    QWidget* buildPanel();
    void periodChange(int channel, int position);
    void dutyChange(int channel, int position);
    void showCode(int led, int code);
    void showRegister(std::uint8_t reg, std::uint8_t value);
    std::uint8_t itemAddress(int index) const;

    const LedSelectorTable& chip_;
    LedSelectorUnit& unit_;
    RegisterIo io_;

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* btnAutoWrite = nullptr;
    std::array<QSlider*, 2> trbPeriod{};
    std::array<QSlider*, 2> trbDC{};
    std::array<QLabel*, 2> stcPeriod{};
    std::array<QLabel*, 2> stcFreq{};
    std::array<QLabel*, 2> stcDC{};
    std::vector<QLabel*> edtReg;                   // by register number
    std::vector<QSlider*> vswLED;                  // by LED
    std::vector<QLabel*> lblLED;                   // text read-outs by LED
    std::vector<std::array<QLabel*, 4>> rowLabels; // row read-outs by LED and code
};

} // namespace kelmora
