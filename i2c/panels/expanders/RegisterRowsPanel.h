#pragma once
// The register-rows design of the Agile I/O expander windows: ports x register kinds. A window
// is a table of groups (one register kind, or one register), each group a table of rows (one
// register of one port, or a register pair in a four-digit field), and the window's policy as
// data:
//   - a row: its hex field (two digits, or four over a pair, the odd register high), its bit
//     boxes or its two-bit choice lists, whether it is read-only, how a value read is shown
//     (with the field's change handling, so that Auto Write writes a changed value back; with
//     it detached; or in the field alone) and what its change handling writes under Auto Write;
//   - a group: its Read and Write buttons and what each moves, its help topic;
//   - transfers: runs of consecutive registers moved in one frame (the sub-address carries the
//     chip's auto-increment flag when a run has several registers, on chips that have one);
//     a button moves up to two runs, the second also when the first fails, and shows the
//     first failure as it ends (a second run that succeeds never covers it);
//   - Read All / Write All: lists of transfers, stopped by the first status that is not 0,
//     Read All with Auto Write suspended or kept;
//   - a write whose status is not 0 switches Auto Write off, where the window says so;
//   - statuses: every transfer shows its own, or (windows that show them once) a Read shows
//     its status after the fields' change handling, Read All and Write All theirs once at the
//     end, a button's write its own; Write All stops at the first failure or only at a frame
//     not sent whole; reads and writes have each their substitute status.
// The address is the unit's DeviceAddress, set by the user's pick of the address list and, where
// the window says so, to the list's first item at creation (else by the launcher).

#include "devices/RegisterDevice.h"
#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "panels/expanders/RegisterHelp.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/TwoBitChoices.h"
#include "ui/frame/DeviceWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

class AddressSelector;
class BitBoxGroup;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class RegisterRow;

namespace kelmora {

// A run of `count` consecutive registers from `reg`; count 0: none. A read asks for `extra`
// bytes more than it shows.
struct RegisterRun {
    std::uint8_t reg = 0;
    std::uint8_t count = 0;
    std::uint8_t extra = 0;
};
// What one button or one step of Read All / Write All moves.
struct RegisterTransfer {
    RegisterRun first;
    RegisterRun then{};
};

enum class ReadShow : std::uint8_t {
    Handling, // the field's change handling runs (boxes; a write-back under Auto Write)
    Detached, // field, boxes and choices set without it
    FieldOnly // the field alone
};
enum class BoxStart : std::uint8_t { FromField, Clear, Undefined };

struct RowSpec {
    std::uint8_t reg = 0;
    const char* field = nullptr; // objectName of the hex field
    // Its text at open; null: the power-on value of its register(s) in the window's map.
    const char* start = nullptr;
    int bytes = 1; // 2: a four-digit field over reg and reg + 1
    HexByteEdit::Completion completion = HexByteEdit::Completion::PadTwo;
    bool fieldReadOnly = false;
    // Bit boxes: objectName pattern of the boxes ("%1" the bit), of their panel, a title above
    // them, the words of the bits (captions of a check group, or the legend above state
    // captions), how many (from bit bits-1 down).
    const char* boxes = nullptr;
    const char* panel = nullptr;
    const char* title = nullptr;
    const char* legend = nullptr;
    int bits = 8;
    bool boxesReadOnly = false;
    BoxStart boxStart = BoxStart::FromField;
    const char* undefinedCaption = ""; // the boxes' caption while undefined
    bool keepsValue = false;           // the field's property "Tag" keeps the last value read
    // Two-bit choice lists in place of boxes.
    const TwoBitChoiceLayout* choices = nullptr;
    ReadShow show = ReadShow::Handling;
    bool writes = true;           // its change handling writes under Auto Write
    RegisterTransfer autoWrite{}; // what that writes; none: the row's own register(s)
    const char* read = nullptr;   // a Read / Write button of the row's own
    const char* write = nullptr;
};

struct GroupSpec {
    const char* caption = "";
    const char* label = nullptr;
    std::span<const RowSpec> rows{};
    // State captions of its boxes; null: the boxes are captioned by their words.
    const char* checked = nullptr;
    const char* unchecked = nullptr;
    const char* read = nullptr; // objectName of the group's Read button
    RegisterTransfer readTransfer{};
    const char* readCaption = "Read";
    bool readSuspendsAutoWrite = false;
    const char* write = nullptr;
    RegisterTransfer writeTransfer{};
    const char* writeCaption = "Write";
    const char* help = nullptr; // objectName of the help button, its Tag the topic
    int helpTag = 0;
    int page = 0;
    int column = 0;
};

struct RegisterRowsWindow {
    const char* caption = "";
    std::span<const GroupSpec> groups{};
    std::span<const char* const> pages{}; // captions; empty: the groups without a page control
    bool controlsLeft = false; // the address, Auto Write, Read All and Write All left of the pages
    int buttonColumns = 1;     // columns of a group's buttons right of its rows
    bool addressGroup = false; // below the groups: the address in a group "Device Address"
                               // (else behind a label of that text)
    int columns = 1;
    std::span<const char* const> addresses{};
    std::uint8_t* deviceAddress = nullptr;
    // No list: the address is the text of the label lblAddress (set by the launcher), converted
    // at every transfer.
    const char* fixedAddress = nullptr;
    const char* autoWriteName = "chbAuto";
    bool selectsFirst = true; // creation selects the list's first item and sets DeviceAddress
    bool openMaximized = true;
    std::uint8_t runFlag = 0; // sub-address bit of a run of several registers
    TAdapterStatus readSubstitute = Status::HardwareNotDetected;
    TAdapterStatus writeSubstitute = Status::HardwareNotDetected;
    bool failedWriteSwitchesOff = true;
    bool statusOnce = false;
    ChainStop writeAllStop = ChainStop::AtFirstFailure;
    bool readAllSuspendsAutoWrite = false;
    std::span<const RegisterTransfer> readAll{};
    std::span<const RegisterTransfer> writeAll{};
    std::span<const HelpTopic> help{};
    bool checkGroups = false;   // boxes captioned by their words, as items of a check group
    bool bitsFromBoxes = false; // a box click takes the boxes' value, not the field's text
    // The chip's register map (devices/maps), which the simulated chip serves too; the values
    // every read brought and every write sent are held in a RegisterDevice over it, and the fields
    // open at its power-on values (but where their rows say otherwise). None: the fields alone
    // hold them.
    RegisterRows registers{};
};

class RegisterRowsPanel : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    RegisterRowsPanel(MainFrame* frame, const RegisterRowsWindow& window);

    AddressSelector* cmbAddress = nullptr; // windows with an address list
    QLabel* lblAddress = nullptr;          // windows with a fixed address
    AutoWriteBox* autoWrite = nullptr;
    QTabWidget* pagRegisters = nullptr;

    RegisterRows registerMap() const override { return data_.registers; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return device(); }
    // The chip's registers as last read or written; null for a window without a map.
    const RegisterDevice* device() const { return device_ ? &*device_ : nullptr; }

    RegisterRow* row(int reg) const;
    HexByteEdit* field(int reg) const;
    TwoBitChoices* choices(int reg) const;

    // One run: read into the rows as each shows a value read; write from the fields (nullopt
    // when a field is no number: the conversion error has been shown, nothing sent).
    TAdapterStatus readRun(RegisterRun run, RegisterIo::Show show);
    std::optional<TAdapterStatus> writeRun(RegisterRun run, RegisterIo::Show show);
    // A transfer's runs, the second also when the first fails; the last status (a button shows
    // the first failure as it ends).
    TAdapterStatus read(const RegisterTransfer& transfer, RegisterIo::Show show);
    std::optional<TAdapterStatus> write(const RegisterTransfer& transfer, RegisterIo::Show show);
    // A Read button: the transfer, its status shown as the window shows it.
    void readButton(const RegisterTransfer& transfer);

public slots:
    void btnReadAllClick();
    void btnWriteAllClick();

protected:
    // The layout of a page's column, for the groups a window adds of its own.
    QVBoxLayout* column(int page, int column) const;
    RegisterIo& io() { return io_; }
    // The device holding the chip's values; null when the window has no map.
    RegisterDevice* heldDevice() { return device_ ? &*device_ : nullptr; }
    // The left-hand column of a paged window, or the line below the groups.
    QBoxLayout* controls() const { return controls_; }

private:
    std::optional<std::uint8_t> address();
    void addGroup(const GroupSpec& group);
    void addRow(const GroupSpec& group, const RowSpec& spec, QGridLayout* grid, int line);
    QPushButton* guarded(const char* name, const QString& caption, QWidget* parent,
                         std::function<void()> action);
    RegisterTransfer ownWrite(const RowSpec& spec) const;
    void showValue(const RowSpec& spec, std::uint32_t value);
    // Holds the bytes of a run from register `first` on, where the window has a map.
    void hold(std::uint8_t first, std::span<const std::uint8_t> bytes);

    const RegisterRowsWindow& data_;
    RegisterIo io_;
    std::optional<RegisterDevice> device_;
    std::vector<std::vector<QVBoxLayout*>> columns_; // by page, column
    QBoxLayout* controls_ = nullptr;
    std::map<int, RegisterRow*> rows_;
    std::map<int, const RowSpec*> specs_;
    std::map<int, TwoBitChoices*> choices_;
    std::vector<BitBoxGroup*> boxGroups_;
};

} // namespace kelmora
