#pragma once
// The window of the expanders whose controls carry their register in a Tag (PCA9574, PCA9575,
// PCA9502): one group per register (or register pair) with its hex field(s), a check group of
// bit boxes and Read / Write buttons, "Read All", "Write All", Auto Write and the address list.
// Every transfer takes the address from the window's own list, so several windows of one kind
// work side by side on their own chips. The windows differ only in their TaggedWindow data.

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"
#include "devices/maps/RegisterFacts.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/frame/DeviceWindow.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AddressSelector;
class BitBoxGroup;
class HexByteEdit;

namespace kelmora {

struct TaggedRegister {
    std::uint8_t tag; // the panel register: the chip register, pair or sub-address
    const char* group;
    const char* label;
    const char* prefix;           // box captions: prefix, port, ".", bit ("N0.7")
    const char* legend = nullptr; // or every caption, highest bit first
    const char* hint = nullptr;
    // The fields' text at open; in a window over a register map only the input's and the pin
    // state's: the others open at their registers' power-on values.
    const char* start = "00";
    int bits = 8;             // boxes per port
    std::uint8_t mask = 0xFF; // bits each byte holds
    bool input = false;       // read only: display-only boxes and field, no Write
    bool pinState = false;    // reads the pins, writes the output latch
};

struct TaggedWindow {
    enum class Kind {
        Registers, // one byte a register; Read All and Write All each one flagged frame
        Pairs,     // port 0 and port 1 at 2n and 2n + 1; Read All and Write All flagged frames
        Gpio,      // one byte a sub-address; Read All and Write All one register at a time
    };
    const char* caption;
    std::span<const char* const> addresses;
    Kind kind;
    std::span<const TaggedRegister> registers;
    // What a Read does with the value: true writes it back under Auto Write when it differs
    // from the field (the field's change handling runs); false only shows it.
    bool readWritesBack = false;
    bool readMasks = true;                                       // a read shows the value masked
    TAdapterStatus readSubstitute = Status::HardwareNotDetected; // reads of a frame not sent
    // Leaving a field: PadTwo ("7" gives "07"), or parsed and written as two digits.
    bool exitReformats = false;
    bool softwareReset = false;
    // The chip's register map (devices/maps), which the simulated chip serves too; the values
    // every read brought and every write sent are held in a RegisterDevice over it. None: the
    // fields alone hold them.
    RegisterRows map{};
};

class TaggedExpanderPanel : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    TaggedExpanderPanel(MainFrame* frame, const TaggedWindow& chip);

    RegisterRows registerMap() const override { return data_.map; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return device(); }
    // The chip's registers as last read or written; null for a window without a map.
    const RegisterDevice* device() const { return device_ ? &*device_ : nullptr; }

    AddressSelector* cmbAddress = nullptr;
    AutoWriteBox* chbAuto = nullptr;

    // What the check group of panel register `tag` shows (nullopt for another tag).
    std::optional<std::uint32_t> groupValue(int tag) const;
    HexByteEdit* field(int tag, int port = 0) const;

public slots:
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnSoftwareResetClick();

private:
    struct Row {
        const TaggedRegister* spec;
        std::vector<HexByteEdit*> fields; // port 0 first
        std::vector<BitBoxGroup*> boxes;  // port 1 first
        bool busy = false;
    };

    std::optional<std::uint8_t> address();
    int ports() const { return data_.kind == TaggedWindow::Kind::Pairs ? 2 : 1; }
    std::uint8_t subAddress(const Row& row) const;
    // The group value of the row's bytes (port 1 above port 0, each of `bits` bits).
    std::uint32_t groupValue(const Row& row, std::span<const std::uint8_t> bytes) const;
    static std::uint32_t boxValue(const Row& row);
    void RegisterUpdate(Row& row, std::uint32_t value);
    // The bytes of the fields, masked; nullopt after a conversion error.
    std::optional<std::vector<std::uint8_t>> fieldBytes(Row& row);
    // Shows bytes read (through the change handling when reads write back).
    void showRead(Row& row, std::span<const std::uint8_t> bytes);

    // Holds the bytes of a run from sub-address `sub` on (its auto-increment flag aside), where
    // the window has a map.
    void hold(std::uint8_t sub, std::span<const std::uint8_t> bytes);
    TAdapterStatus readRow(Row& row, std::vector<std::uint8_t>& reply);
    TAdapterStatus writeRow(Row& row, std::span<const std::uint8_t> bytes, RegisterIo::Show show);

    void btnRegReadClick(Row& row);
    void btnRegWriteClick(Row& row);
    void chbRegisterClick(Row& row);
    void edtRegChange(Row& row, HexByteEdit* field);
    void edtRegExit(HexByteEdit* field);

    const TaggedWindow& data_;
    RegisterIo io_;
    std::optional<RegisterDevice> device_;
    std::vector<std::uint8_t> ReplyBuffer;
    std::vector<Row> rows_;
};

} // namespace kelmora
