/*
 * Builds and runs a tagged expander window. Each register in the window's list gets a group with a
 * hex field and a row of bit boxes per port, plus Read and Write buttons; the side holds the
 * address list, Auto Write, Read All, Write All and an optional reset call. Each Row ties a
 * register's spec to its fields and boxes. Field edits, box clicks and button clicks go to the
 * panel's handlers, which keep fields and boxes in step through groupValue and RegisterUpdate and
 * move bytes through readRow and writeRow. Every successful read and every write is also held in
 * the RegisterDevice when the window has a map. The window kind (Gpio, Pairs, Registers) chooses
 * control names, sub-addresses, substitutes, and how Read All and Write All move their data.
 */
#include "panels/expanders/TaggedExpanderPanel.h"

#include "devices/TransferChain.h"
#include "link/Frames.h"
#include "panels/expanders/SoftwareResetGroup.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace kelmora {

namespace {
// The substitute status used by row writes, by non-Gpio Write All and by reads of the Registers
// kind when a frame is not sent whole.
constexpr TAdapterStatus OwnFrameSubstitute = Status::NoHardwareConnected;
// ORed into a sub-address so that one frame covers several registers; hold() strips it again
// before storing.
constexpr std::uint8_t AutoIncrement = 0x80;
// Address and bytes of this panel's own reset call, sent in place of SoftwareResetGroup's
// general-call frame.
constexpr std::uint8_t ResetCallAddress = 0x06;
constexpr std::uint8_t ResetCallBytes[] = {0xA5, 0x5A};

// The register's number in control names: decimal, or two hex digits for sub-addresses.
QString tagName(const TaggedWindow& chip, int tag) {
    // Gpio windows name controls by the tag as two hex digits and the other kinds by the tag in
    // decimal, so tag 10 becomes "0A" or "10".
    return chip.kind == TaggedWindow::Kind::Gpio ? hexByte(static_cast<unsigned>(tag))
                                                 : QString::number(tag);
}

QString legendOf(const TaggedRegister& reg, int ports) {
    // A register's own legend takes precedence. Otherwise there is one word per bit, from the
    // highest port and bit down: prefix "P" with 2 ports of 2 bits gives "P1.1 P1.0 P0.1 P0.0",
    // the order the constructor slices line by line.
    if (reg.legend)
        return QString::fromUtf8(reg.legend);
    QStringList words;
    for (int port = ports - 1; port >= 0; --port)
        for (int bit = reg.bits - 1; bit >= 0; --bit)
            words
                << QStringLiteral("%1%2.%3").arg(QString::fromUtf8(reg.prefix)).arg(port).arg(bit);
    return words.join(QLatin1Char(' '));
}
// The text field `port` of `reg` opens with: the power-on value of its register where the window
// has a map (but for the input and the pin state, which read the pins), else the register's start
// text.
QString startText(const TaggedWindow& chip, const TaggedRegister& reg, int port) {
    // In a Pairs window each tag stands for two registers, port 0 at 2*tag and port 1 after it, so
    // tag 1, port 1 opens from register 3.
    const int at = chip.kind == TaggedWindow::Kind::Pairs ? 2 * reg.tag + port : reg.tag;
    if (!reg.input && !reg.pinState && !chip.map.empty())
        return hexByte(powerOnValue(chip.map, at));
    return QString::fromUtf8(reg.start);
}
} // namespace

TaggedExpanderPanel::TaggedExpanderPanel(MainFrame* frame, const TaggedWindow& chip)
    : DeviceWindow(frame, {.hexKeyFilter = true, .openMaximized = true}), data_(chip),
      io_(frame->registerIo([this] { return address(); })) {
    // The device exists only when the window has a map; without one device_ stays empty and hold()
    // does nothing.
    if (!chip.map.empty())
        device_.emplace(RegisterMap{.registers = chip.map});
    setCaption(QString::fromUtf8(chip.caption));
    // The groups one a line, the window's own controls on their right (below the few wide
    // groups of the GPIO window).
    const bool wide = chip.kind == TaggedWindow::Kind::Gpio;
    // The wide layout turns both boxes around: for Gpio the groups are stacked with the controls
    // in a line under them, otherwise the groups and controls sit side by side.
    auto* layout = new QBoxLayout(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(4, 4, 4, 4);
    chbAuto = new AutoWriteBox(this);
    chbAuto->setObjectName(QStringLiteral("chbAuto"));

    auto* groups = new QVBoxLayout;
    groups->setSpacing(2);
    rows_.reserve(chip.registers.size());
    std::vector<BitBoxGroup*> boxGroups;
    for (const TaggedRegister& reg : chip.registers) {
        const QString n = tagName(chip, reg.tag);
        auto* box = new QGroupBox(QString::fromUtf8(reg.group), this);
        box->setObjectName(QStringLiteral("grbRegister") + n);
        box->setProperty("Tag", reg.tag);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(2);
        if (std::string_view(reg.label) != reg.group) {
            auto* label = new QLabel(QString::fromUtf8(reg.label), box);
            label->setMinimumWidth(150);
            grid->addWidget(label, 0, 0);
        }
        // The row's fields and boxes are filled per port below; rows_ takes the row only once it
        // is complete.
        Row row{&reg, {}, {}};
        // The check group of the register: port 1 on the line above port 0.
        auto* check = new QWidget(box);
        check->setObjectName(QStringLiteral("chbRegister") + n);
        check->setProperty("Tag", reg.tag);
        auto* checkRows = new QVBoxLayout(check);
        checkRows->setContentsMargins(0, 0, 0, 0);
        checkRows->setSpacing(2);
        const QStringList legend = legendOf(reg, ports()).split(QLatin1Char(' '));
        const QByteArray pattern =
            (QStringLiteral("chbRegister") + n + QStringLiteral("_%1")).toUtf8();
        for (int port = ports() - 1; port >= 0; --port) {
            const int line = ports() - 1 - port;
            // In exitReformats windows the field does no completion of its own; edtRegExit tidies
            // the text when the field is left.
            auto* field = new HexByteEdit(box, 2,
                                          chip.exitReformats ? HexByteEdit::Completion::None
                                                             : HexByteEdit::Completion::PadTwo);
            // Only two-port registers carry the port number in the field name.
            field->setObjectName(ports() == 2 ? QStringLiteral("edtReg%1_%2").arg(n).arg(port)
                                              : QStringLiteral("edtReg") + n);
            field->setProperty("Tag", reg.tag);
            field->setFixedWidth(44);
            field->setTextDetached(startText(chip, reg, port));
            // Input registers show pins: their field cannot be edited and their boxes are
            // read-only.
            if (reg.input) {
                field->setReadOnly(true);
                makeDisplayOnly(field);
            }
            grid->addWidget(field, line, 1);
            row.fields.insert(row.fields.begin(), field);
            const QByteArray words =
                legend.mid(line * reg.bits, reg.bits).join(QLatin1Char(' ')).toUtf8();
            // highestBit puts each port's boxes at their place in the group value. With 4 bits,
            // port 1 covers bits 7..4 and port 0 covers bits 3..0, so boxValue can simply OR the
            // groups.
            auto* boxes = new BitBoxGroup({.namePattern = pattern.constData(),
                                           .highestBit = reg.bits * (port + 1) - 1,
                                           .count = reg.bits,
                                           .checkedCaption = nullptr,
                                           .uncheckedCaption = nullptr,
                                           .legend = words.constData(),
                                           .readOnly = reg.input},
                                          check);
            if (reg.hint)
                for (QCheckBox* bit : boxes->boxes())
                    bit->setToolTip(QString::fromUtf8(reg.hint));
            checkRows->addWidget(boxes, 0, Qt::AlignLeft);
            row.boxes.push_back(boxes);
            boxGroups.push_back(boxes);
        }
        grid->addWidget(check, 0, 2, ports(), 1);
        grid->setColumnStretch(3, 1);
        auto* read = namedButton(("btnRegRead" + n).toUtf8().constData(), "Read", nullptr, box);
        read->setProperty("Tag", reg.tag);
        grid->addWidget(read, 0, 4);
        QPushButton* write = nullptr;
        if (reg.input) {
            // The Write button's room stays, so the Read buttons line up from group to group.
            auto* room = new QWidget(box);
            room->setFixedSize(QPushButton(QStringLiteral("Write")).sizeHint());
            grid->addWidget(room, ports() - 1, 5);
        } else {
            write = namedButton(("btnRegWrite" + n).toUtf8().constData(), "Write", nullptr, box);
            write->setProperty("Tag", reg.tag);
            grid->addWidget(write, ports() - 1, 5);
        }
        rows_.push_back(std::move(row));
        groups->addWidget(box);

        const std::size_t at = rows_.size() - 1;
        // Each handler looks its row up by index at every call, rather than keeping a reference
        // taken while rows_ is still being filled.
        auto rowAt = [this, at]() -> Row& { return rows_[at]; };
        for (HexByteEdit* field : rows_.back().fields) {
            connect(field, &HexByteEdit::valueChanged, this,
                    [this, rowAt, field](std::uint32_t) { edtRegChange(rowAt(), field); });
            if (chip.exitReformats)
                new FieldExitWatcher(field, [this, field] { edtRegExit(field); });
        }
        for (BitBoxGroup* boxes : rows_.back().boxes)
            connect(boxes, &BitBoxGroup::bitClicked, this,
                    [this, rowAt](std::uint32_t, bool) { chbRegisterClick(rowAt()); });
        connect(read, &QPushButton::clicked, this, [this, rowAt] { btnRegReadClick(rowAt()); });
        if (write)
            connect(write, &QPushButton::clicked, this,
                    [this, rowAt] { btnRegWriteClick(rowAt()); });
    }
    groups->addStretch(1);
    // The boxes open from the fields' start text; a text that is no number counts as 0.
    for (Row& row : rows_) {
        std::vector<std::uint8_t> bytes;
        for (HexByteEdit* field : row.fields)
            bytes.push_back(static_cast<std::uint8_t>(parseHex(field->text()).value_or(0)));
        RegisterUpdate(row, groupValue(row, bytes));
    }
    // Lines up the box columns across all groups of the window.
    BitBoxGroup::alignColumns(boxGroups);
    layout->addLayout(groups);

    auto* side = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    auto* addressGroup = namedGroup("grbAddress", "Device Address", this);
    auto* addressLayout = new QHBoxLayout(addressGroup);
    cmbAddress = new AddressSelector(addressGroup, chip.addresses);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    // The list's first address is picked at creation.
    cmbAddress->select(0);
    addressLayout->addWidget(cmbAddress);
    side->addWidget(addressGroup);
    side->addWidget(chbAuto);
    auto* writeAll = namedButton("btnWriteAll", "Write All", nullptr, this);
    auto* readAll = namedButton("btnReadAll", "Read All", nullptr, this);
    connect(writeAll, &QPushButton::clicked, this, &TaggedExpanderPanel::btnWriteAllClick);
    connect(readAll, &QPushButton::clicked, this, &TaggedExpanderPanel::btnReadAllClick);
    side->addWidget(writeAll);
    side->addWidget(readAll);
    if (chip.softwareReset) {
        auto* reset = namedGroup("grbSoftwareReset", "Software Reset", this);
        auto* resetLayout = new QHBoxLayout(reset);
        auto* send = namedButton("btnSoftwareReset", "Send", nullptr, reset);
        connect(send, &QPushButton::clicked, this, &TaggedExpanderPanel::btnSoftwareResetClick);
        resetLayout->addWidget(send);
        side->addWidget(reset);
    }
    side->addStretch(1);
    layout->addLayout(side);
    layout->addStretch(1);
}

// Returns the boxes' value of the first row with this tag, or nullopt when no row has it.
std::optional<std::uint32_t> TaggedExpanderPanel::groupValue(int tag) const {
    for (const Row& row : rows_)
        if (row.spec->tag == tag)
            return boxValue(row);
    return std::nullopt;
}

std::uint32_t TaggedExpanderPanel::boxValue(const Row& row) {
    std::uint32_t value = 0;
    for (const BitBoxGroup* boxes : row.boxes)
        value |= boxes->value();
    return value;
}

// Returns null when no row has the tag or that row has no field for the port.
HexByteEdit* TaggedExpanderPanel::field(int tag, int port) const {
    for (const Row& row : rows_)
        if (row.spec->tag == tag && port < int(row.fields.size()))
            return row.fields[static_cast<std::size_t>(port)];
    return nullptr;
}

// Returns nullopt when the list yields no address; otherwise the picked address passed through
// writeAddress.
std::optional<std::uint8_t> TaggedExpanderPanel::address() {
    const auto value = cmbAddress->address();
    if (!value)
        return std::nullopt;
    return writeAddress(*value);
}

std::uint8_t TaggedExpanderPanel::subAddress(const Row& row) const {
    // A pair moves both registers in one frame: the chip's pointer must move on after the first
    // byte, so the flag goes with the pair's first register.
    if (data_.kind == TaggedWindow::Kind::Pairs)
        return static_cast<std::uint8_t>((2 * row.spec->tag) | AutoIncrement);
    // For Pairs, tag 3 gives 2*3 | 80h = 86h. Other kinds send the tag itself.
    return row.spec->tag;
}

std::uint32_t TaggedExpanderPanel::groupValue(const Row& row,
                                              std::span<const std::uint8_t> bytes) const {
    std::uint32_t value = 0;
    // Worked example: with 4 bits per port, bytes {3Ah, 15h} and mask FFh, port 0 gives Ah and
    // port 1 gives 5h shifted to 50h, so the value is 5Ah.
    const std::uint32_t portMask = (1u << row.spec->bits) - 1;
    for (std::size_t port = 0; port < bytes.size(); ++port)
        value |= (bytes[port] & row.spec->mask & portMask) << (row.spec->bits * port);
    return value;
}

void TaggedExpanderPanel::RegisterUpdate(Row& row, std::uint32_t value) {
    for (BitBoxGroup* boxes : row.boxes)
        boxes->setValue(value);
}

// Returns nullopt at the first field that is no number; every byte is cut to the register's mask.
std::optional<std::vector<std::uint8_t>> TaggedExpanderPanel::fieldBytes(Row& row) {
    std::vector<std::uint8_t> bytes;
    for (HexByteEdit* field : row.fields) {
        const auto value = field->value();
        if (!value)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*value & row.spec->mask));
    }
    return bytes;
}

void TaggedExpanderPanel::hold(std::uint8_t sub, std::span<const std::uint8_t> bytes) {
    // Strips the flag so the bytes are stored from the real register: 86h is held from register
    // 06h.
    if (device_)
        device_->holdRun(static_cast<std::uint8_t>(sub & ~AutoIncrement), bytes);
}

// Reads ports() bytes from the row's sub-address without showing the status; the values follow the
// reply's first byte, which is why callers skip index 0. The Registers kind uses the panel's own
// substitute, the other kinds the window's.
TAdapterStatus TaggedExpanderPanel::readRow(Row& row, std::vector<std::uint8_t>& reply) {
    const auto substitute =
        data_.kind == TaggedWindow::Kind::Registers ? OwnFrameSubstitute : data_.readSubstitute;
    const TAdapterStatus status =
        io_.read(subAddress(row), ports(), reply, substitute, RegisterIo::Show::No);
    if (status == Status::Success)
        hold(subAddress(row), std::span(reply).subspan(1));
    return status;
}

TAdapterStatus TaggedExpanderPanel::writeRow(Row& row, std::span<const std::uint8_t> bytes,
                                             RegisterIo::Show show) {
    // The bytes are held before they are sent, whatever status the write returns.
    hold(subAddress(row), bytes);
    return io_.write(subAddress(row), bytes, OwnFrameSubstitute, show);
}

void TaggedExpanderPanel::showRead(Row& row, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> shown(bytes.begin(), bytes.end());
    // With readMasks, bits outside the register's mask are cleared before anything is shown.
    if (data_.readMasks)
        for (std::uint8_t& byte : shown)
            byte &= row.spec->mask;
    if (data_.readWritesBack) {
        // The change handling stays attached: a value that differs from the field's text is
        // written back under Auto Write.
        for (std::size_t port = 0; port < shown.size(); ++port)
            row.fields[port]->setValue(shown[port]);
        RegisterUpdate(row, groupValue(row, shown));
        return;
    }
    // Detached path: fields and boxes are set without change handling, so a read value is never
    // written back.
    for (std::size_t port = 0; port < shown.size(); ++port)
        row.fields[port]->setValueDetached(shown[port]);
    RegisterUpdate(row, groupValue(row, shown));
}

void TaggedExpanderPanel::btnRegReadClick(Row& row) {
    // A click on this row while its own transfer is still running does nothing.
    if (row.busy)
        return;
    row.busy = true;
    const TAdapterStatus status = readRow(row, ReplyBuffer);
    if (status == Status::Success)
        showRead(row, std::span(ReplyBuffer).subspan(1));
    // The status is shown after the fields, and also on failure, when the fields keep their text.
    io_.show(status);
    row.busy = false;
}

void TaggedExpanderPanel::btnRegWriteClick(Row& row) {
    if (row.busy)
        return;
    row.busy = true;
    if (const auto bytes = fieldBytes(row))
        writeRow(row, *bytes, RegisterIo::Show::Yes);
    row.busy = false;
}

void TaggedExpanderPanel::chbRegisterClick(Row& row) {
    const std::uint32_t value = boxValue(row);
    const std::uint32_t portMask = (1u << row.spec->bits) - 1;
    std::vector<std::uint8_t> bytes;
    for (std::size_t port = 0; port < row.fields.size(); ++port) {
        // Bits outside the boxes keep what the field holds (none for a full byte).
        const auto held = parseHex(row.fields[port]->text()).value_or(0);
        const std::uint32_t boxes = (value >> (row.spec->bits * port)) & portMask;
        // Example: with 4 bits, field C3h and this port's boxes giving 5h, the byte becomes (C0h |
        // 5h) = C5h before the mask is applied.
        const std::uint32_t byte = ((held & ~portMask) | boxes) & row.spec->mask;
        bytes.push_back(static_cast<std::uint8_t>(byte));
        // Set detached so edtRegChange does not run; the only write is the one below, under Auto
        // Write.
        row.fields[port]->setValueDetached(byte);
    }
    RegisterUpdate(row, groupValue(row, bytes));
    if (chbAuto->isOn())
        writeRow(row, bytes, RegisterIo::Show::Yes);
}

void TaggedExpanderPanel::edtRegChange(Row& row, HexByteEdit* field) {
    // The other field of a pair is read as it stands (a text that is no number stops here).
    std::vector<std::uint8_t> bytes;
    for (HexByteEdit* each : row.fields) {
        // The edited field is read from its text and the others through value(); any of them that
        // is no number stops the update.
        const auto value = each == field ? parseHex(each->text()) : each->value();
        if (!value)
            return;
        const auto masked = static_cast<std::uint8_t>(*value & row.spec->mask);
        // A value with bits outside the mask is rewritten in place: with mask 0Fh, typing 3C
        // leaves 0C in the field.
        if (masked != *value)
            each->setValueDetached(masked);
        bytes.push_back(masked);
    }
    RegisterUpdate(row, groupValue(row, bytes));
    if (chbAuto->isOn())
        writeRow(row, bytes, RegisterIo::Show::Yes);
}

void TaggedExpanderPanel::edtRegExit(HexByteEdit* field) {
    // On leaving the field, empty text becomes "00"; a number is rewritten through setValue in the
    // field's format.
    if (field->text().isEmpty()) {
        field->setText(QStringLiteral("00"));
        return;
    }
    if (const auto value = field->value())
        field->setValue(*value);
}

void TaggedExpanderPanel::btnReadAllClick() {
    // Auto Write stays suspended for the whole of Read All, while `suspended` lives.
    const AutoWriteBox::Suspension suspended(*chbAuto);
    if (data_.kind == TaggedWindow::Kind::Gpio) {
        // The first register decides: when it fails nothing else is read; the others are read
        // and shown each by its own status, and the last one's status is shown.
        std::vector<std::uint8_t> reply;
        TAdapterStatus status = Status::Success;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            status = readRow(rows_[i], reply);
            if (status == Status::Success)
                showRead(rows_[i], std::span(reply).subspan(1));
            else if (i == 0)
                break;
        }
        io_.show(status);
        return;
    }
    // The other kinds use one flagged read from register 0 covering rows × ports bytes: 4 rows of
    // 2 ports read 8 bytes, and row 2's bytes sit at reply offsets 5 and 6.
    const int count = static_cast<int>(rows_.size()) * ports();
    const auto substitute =
        data_.kind == TaggedWindow::Kind::Registers ? OwnFrameSubstitute : data_.readSubstitute;
    const TAdapterStatus status =
        io_.read(AutoIncrement, count, ReplyBuffer, substitute, RegisterIo::Show::No);
    if (status == Status::Success) {
        // The flag is stripped, so the whole run is held from register 0.
        hold(AutoIncrement, std::span(ReplyBuffer).subspan(1));
        for (std::size_t i = 0; i < rows_.size(); ++i)
            showRead(
                rows_[i],
                std::span(ReplyBuffer).subspan(1 + i * std::size_t(ports()), std::size_t(ports())));
    }
    io_.show(status);
}

void TaggedExpanderPanel::btnWriteAllClick() {
    if (data_.kind == TaggedWindow::Kind::Gpio) {
        // Gpio Write All uses one step per row, writing to the tag without the flag; a step
        // returns nullopt when a field is no number, and a status is shown only when runChain
        // returns one.
        std::vector<TransferStep> steps;
        for (Row& row : rows_)
            steps.push_back([this, &row]() -> std::optional<TAdapterStatus> {
                const auto bytes = fieldBytes(row);
                if (!bytes)
                    return std::nullopt;
                hold(row.spec->tag, *bytes);
                return io_.write(row.spec->tag, *bytes, Status::HardwareNotDetected,
                                 RegisterIo::Show::No);
            });
        if (const auto status = runChain({ChainStop::AtFirstFailure}, steps))
            io_.show(*status);
        return;
    }
    // Every writable register from the fields as they stand, in one flagged frame from the
    // first writable one on.
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint8_t> first;
    for (Row& row : rows_) {
        // Input registers are not written and take no place in the frame.
        if (row.spec->input)
            continue;
        if (!first)
            first = subAddress(row);
        for (HexByteEdit* field : row.fields) {
            const auto value = field->value();
            // A single field that is no number means nothing is sent and nothing is held.
            if (!value)
                return;
            bytes.push_back(static_cast<std::uint8_t>(*value));
        }
    }
    if (!first)
        return;
    hold(*first, bytes);
    // For Pairs, `first` already carries the flag; ORing it again leaves the sub-address
    // unchanged.
    io_.write(static_cast<std::uint8_t>(*first | AutoIncrement), bytes, OwnFrameSubstitute);
}

void TaggedExpanderPanel::btnSoftwareResetClick() {
    // The panel's own reset frame uses HardwareNotDetected as its substitute; on status 0 the held
    // registers go back to their power-on values.
    sendSoftwareReset(io_, Frame::i2cWrite(ResetCallAddress, ResetCallBytes),
                      Status::HardwareNotDetected, device_ ? &*device_ : nullptr);
}

} // namespace kelmora
