#pragma once
// The window of the LM75-type temperature sensors: temperature, configuration register and the
// two thresholds Thyst and TOS of one sensor at an address chosen from a list, with Read All,
// Write All and Auto Write. A chip is one SensorDesign row: its register map (the chip's row in
// devices/maps, which the simulated sensor serves: the registers' pointers, the width of the
// configuration register, the power-on values the window starts from, whether it has the
// idle-time register Tidle), its address list, the fields of its configuration register, its
// temperature format, and which extras it has (typed thresholds, polling of the temperature).
//
// The window's copies of the chip's registers (configuration, thresholds, idle time) are views of
// a RegisterDevice over the chip's map, pointer-addressed: it holds what the reads brought and
// the writes sent (a failed read leaves it as it was, a write keeps what it asked) and what the
// window set meanwhile.
//
// Transfers: the byte routines (configuration byte, Tidle) substitute 255 for a frame that did
// not go out whole, the word routines (temperature, thresholds, configuration word) 170. A read
// that fails changes nothing; a read never writes back. Read All and Write All stop at the
// first failure. Auto Write is never switched off by the window.
//
// Polling reads the temperature one read after another (never two at a time) until the button
// is released or a read fails; while it runs the window refuses to close.

#include "devices/HeldValue.h"
#include "devices/RegisterDevice.h"
#include "devices/maps/TemperatureSensorMaps.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <cstdint>
#include <span>
#include <vector>

class AddressSelector;
class AutoWriteBox;
class CyclicRead;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmora {

namespace tempsensor {

// A choice of a configuration field: the new configuration is (config AND keep) OR set.
struct Choice {
    std::uint16_t keep;
    std::uint16_t set;
};

// One drop-down list of the configuration register. A read selects the item whose index is
// (config >> shift) masked to the number of items (2 or 4).
struct ConfigField {
    const char* name;  // objectName, "cmbShutdown"
    const char* label; // "Shut-down"
    const char* hint;  // nullptr: none
    std::span<const char* const> items;
    std::span<const Choice> choices; // one per item
    int shift;
};

// A temperature word: the word as a signed number shifted right by `shift` (by
// `extendedShift` while the window's copy of the configuration has `extendedBit` set), times
// `step` degC, shown with `decimals` decimals.
struct TemperatureFormat {
    int shift;
    double step;
    int precision;
    int decimals;
    std::uint16_t extendedBit = 0;
    int extendedShift = 0;
};

struct SensorDesign {
    const char* formName; // objectName, "frmLM75A"
    const char* caption;
    const TemperatureSensorChip* chip;      // the register map, with the power-on values
    std::span<const char* const> addresses; // item 0 is the start address
    bool autoWriteOn;
    bool configHints; // the hints of txtConfig and of the configuration lists
    std::span<const ConfigField> fields;
    const char* resolutionItem; // cmbResolution's single item (no handler); nullptr: none
    bool alertBox;              // chbAL: bit 5, read-only, set by configuration reads
    TemperatureFormat temperature;
    const char* readTempCaption; // "Read", "Read Once"
    bool poll;
    bool typedThresholds; // edtThyst/edtTOS in place of the degC read-outs
    bool trailingConfig;  // Read All and Write All end with the configuration once more
    // By the map: the configuration's width (1: a byte with the byte routines; 2: a word with the
    // word routines), and the idle-time register.
    int configBytes = chip->width("Conf");
    bool tidle = chip->has("Tidle");
};

// "Please stop PCT20xx temperature polling, then try closing again."
extern const char* const StopPollingText;

} // namespace tempsensor

class TemperatureSensorPanel : public DeviceWindow, public MappedRegisters {
    Q_OBJECT
    // The chip's registers: what moved on the bus and what the window set.
    RegisterDevice device_;

public:
    TemperatureSensorPanel(MainFrame* frame, const tempsensor::SensorDesign& design);
    ~TemperatureSensorPanel() override;

    const tempsensor::SensorDesign& design() const { return design_; }
    RegisterRows registerMap() const override { return design_.chip->registers; }
    const RegisterDevice& device() const { return device_; }

    std::uint8_t DeviceAddress = 0;
    // Views of the chip's registers: the configuration, the thresholds as counts of 0.5 degC and
    // the idle time in steps of 100 ms.
    HeldValue<std::uint16_t> ConfigRegister;
    HeldValue<int> ThystCount;
    HeldValue<int> TOSCount;
    HeldValue<int> TidleCount;
    bool ThystTyped = false;
    bool TOSTyped = false;
    bool TidleTyped = false;
    bool Polling = false;

    // Transfers of one register each; each shows its status and returns it. A read holds what
    // it brought; a write sends the bytes given (the register operations give held values).
    TAdapterStatus WriteByte(std::uint8_t subaddress, std::uint8_t DataByte);
    TAdapterStatus ReadByte(std::uint8_t subaddress);
    TAdapterStatus ReadWord(std::uint8_t subaddress);
    TAdapterStatus WriteWord(std::uint8_t subaddress, std::uint8_t high, std::uint8_t low);

    // Register operations, each one transaction.
    TAdapterStatus ReadTemp();
    TAdapterStatus ReadConfig();
    TAdapterStatus ReadThyst();
    TAdapterStatus ReadTOS();
    TAdapterStatus ReadTIDLE();
    TAdapterStatus WriteConfig();
    TAdapterStatus WriteThyst();
    TAdapterStatus WriteTOS();
    TAdapterStatus WriteTIDLE();

    // The poll's repetition (its timer is "PollTimer").
    CyclicRead* poll() const { return poll_; }

public slots:
    void btnReadTempClick() { ReadTemp(); }
    void btnReadConfigClick() { ReadConfig(); }
    void btnWriteConfigClick() { WriteConfig(); }
    void btnReadThystClick() { ReadThyst(); }
    void btnWriteThystClick() { WriteThyst(); }
    void btnReadTOSClick() { ReadTOS(); }
    void btnWriteTOSClick() { WriteTOS(); }
    void btnReadIDLEClick() { ReadTIDLE(); }
    void btnWriteTIDLEClick() { WriteTIDLE(); }
    void spnThystTempUpClick();
    void spnThystTempDownClick();
    void spnTOSTempUpClick();
    void spnTOSTempDownClick();
    void spnTidleUpClick();
    void spnTidleDownClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnPollClick();
    void edtThystCalculate();
    void edtTOSCalculate();
    void edtTidleExit();
    // A configuration list's choice (field index in the design).
    void configChange(int field);

protected:
    bool FormCloseQuery() override;

private:
    struct Threshold;
    void buildForm();
    QWidget* buildThreshold(Threshold& threshold, const char* group, const char* caption,
                            const char* name, const char* hexHint, const char* stepHint,
                            const char* readHint, const char* writeHint,
                            const QString& celsiusText);
    QWidget* buildTidle();
    void FormCreate();
    void showConfig();
    // The read-out, the lists and the alert box from ConfigRegister.
    void showConfigControls();
    void showTidle();
    TAdapterStatus readThreshold(Threshold& threshold);
    TAdapterStatus writeThreshold(const Threshold& threshold);
    void stepThreshold(Threshold& threshold, int step);
    void showThreshold(const Threshold& threshold);
    void evaluateThreshold(Threshold& threshold);
    void stepTidle(int step);
    bool pollOnce();
    void endPolling();
    // The held value of the register at `pointer` as a word.
    std::uint16_t held(std::uint8_t pointer) const;

    const tempsensor::SensorDesign& design_;
    CyclicRead* poll_ = nullptr;
    bool writingAll_ = false;

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAutoWrite = nullptr;
    QLabel* txtTempHex = nullptr;
    QLabel* txtTemp = nullptr;
    QPushButton* btnPoll = nullptr;
    QLabel* txtConfig = nullptr;
    std::vector<QComboBox*> fieldLists_;
    QCheckBox* chbAL = nullptr;
    QLabel* txtTidleHex = nullptr;
    QLineEdit* edtTidle = nullptr;

    // Thyst and TOS: register, count and their read-outs or edit.
    struct Threshold {
        std::uint8_t reg;
        HeldValue<int>* count;
        bool* typed;
        QLabel* hex = nullptr;
        QLabel* celsius = nullptr; // the degC read-out of the windows without typed entries
        QLineEdit* edit = nullptr; // the typed entry of the others
    };
    Threshold thyst_{};
    Threshold tos_{};
};

} // namespace kelmora
