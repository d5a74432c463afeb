/*
 * Builds the window of the register-less port expanders, with one or two ports, and wires its
 * controls to raw transfers through io_, which asks the address list for its address at each call.
 * The read buttons fetch one or both port bytes and copy them into the read fields and read items.
 * The write fields and write items mirror each other through writeFieldChanged and
 * writeItemClicked. With Auto Write on, a field change sends port 0 alone or both ports. The reset
 * and Device ID groups use the same io_ as the panel, so they talk to the chip the list names.
 */
#include "panels/expanders/PortExpanderPanel.h"

#include "link/Frames.h"
#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/SoftwareResetGroup.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/core/HexText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {
// Passed as the substitute status with every raw write of this window, including the software
// reset group's.
constexpr TAdapterStatus WriteSubstitute = Status::NoHardwareConnected;
// Passed as the substitute status with every raw read of this window.
constexpr TAdapterStatus ReadSubstitute = Status::HardwareNotDetected;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A check group of one item per pin, "P15" .. "P0", port 1 in the first column.
BitBoxGroup* portItems(const char* name, const char* pattern, int ports, QWidget* parent) {
    // The captions run from the highest bit down, so two ports give "P15 P14 … P0", the same order
    // as the items from highestBit down.
    QStringList words;
    for (int bit = 8 * ports - 1; bit >= 0; --bit)
        words << QStringLiteral("P%1").arg(bit);
    // The group gets all captions as one space-separated string.
    const QByteArray captions = words.join(QLatin1Char(' ')).toUtf8();
    // columns = ports gives one column of eight items per port.
    auto* group = new BitBoxGroup({.namePattern = pattern,
                                   .highestBit = 8 * ports - 1,
                                   .count = 8 * ports,
                                   .checkedCaption = nullptr,
                                   .uncheckedCaption = nullptr,
                                   .legend = captions.constData(),
                                   .columns = ports},
                                  parent);
    group->setObjectName(QString::fromUtf8(name));
    return group;
}
} // namespace

// Only ports == 2 gives the port-numbered control names and the second read and write buttons; any
// other value builds the one-port window.
PortExpanderPanel::PortExpanderPanel(MainFrame* frame, int ports)
    : DeviceWindow(frame, {.hexKeyFilter = true}), ports_(ports),
      io_(frame->registerIo([this] { return address(); })) {
    const bool wide = ports == 2;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    auto* addressGroup = new QGroupBox(QStringLiteral("Device Address"), this);
    auto* addressRow = new QHBoxLayout(addressGroup);
    cmbAddress = new AddressSelector(addressGroup);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    addressRow->addWidget(cmbAddress);
    chbAuto = new AutoWriteBox(addressGroup);
    chbAuto->setObjectName(QStringLiteral("chbAuto"));
    addressRow->addWidget(chbAuto);
    addressRow->addStretch(1);
    left->addWidget(addressGroup);

    // Read group.
    auto* readGroup = new QGroupBox(QStringLiteral("Read Input"), this);
    auto* readGrid = new QGridLayout(readGroup);
    auto* readPanel = new QWidget(readGroup);
    makeDisplayOnly(readPanel);
    auto* readPanelGrid = new QGridLayout(readPanel);
    readPanelGrid->setContentsMargins(0, 0, 0, 0);
    for (int port = 0; port < ports; ++port) {
        auto* field = new QLineEdit(QStringLiteral("??"), readPanel);
        field->setObjectName(wide ? QStringLiteral("edtReadPort%1").arg(port)
                                  : QStringLiteral("edtRead"));
        field->setReadOnly(true);
        field->setFixedWidth(44);
        // Columns are counted from the highest port: with two ports, port 1 sits at column 0 and
        // port 0 at column 1, lining up with the items, where port 1 fills the first column.
        readPanelGrid->addWidget(field, 0, ports - 1 - port);
        readFields_[static_cast<std::size_t>(port)] = field;
    }
    chbReadRegister = portItems("chbReadRegister", "chbReadP%1", ports, readPanel);
    readPanelGrid->addWidget(chbReadRegister, 1, 0, 1, ports);
    readGrid->addWidget(readPanel, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    readGrid->setColumnStretch(2, 1);
    auto* readOne =
        button(wide ? QStringLiteral("btnReadPort0") : QStringLiteral("btnRead"),
               wide ? QStringLiteral("Read Port 0") : QStringLiteral("Read"), readGroup);
    // Reads one byte, port 0; on the two-port window "Read Ports 0 and 1" below reads two.
    connect(readOne, &QPushButton::clicked, this, [this] { readPorts(1); });
    readGrid->addWidget(readOne, 0, 1);
    if (wide) {
        auto* readBoth =
            button(QStringLiteral("btnReadPorts"), QStringLiteral("Read Ports 0 and 1"), readGroup);
        connect(readBoth, &QPushButton::clicked, this, [this] { readPorts(2); });
        readGrid->addWidget(readBoth, 1, 1);
    }
    left->addWidget(readGroup);

    // Write group.
    auto* writeGroup = new QGroupBox(QStringLiteral("Write to Output"), this);
    auto* writeGrid = new QGridLayout(writeGroup);
    for (int port = 0; port < ports; ++port) {
        auto* field = new HexByteEdit(writeGroup, 2, HexByteEdit::Completion::Reformat);
        field->setObjectName(wide ? QStringLiteral("edtWritePort%1").arg(port)
                                  : QStringLiteral("edtWrite"));
        field->setTextDetached(QStringLiteral("FF"));
        field->setFixedWidth(44);
        connect(field, &HexByteEdit::valueChanged, this,
                [this, port](std::uint32_t) { writeFieldChanged(port); });
        writeGrid->addWidget(field, 0, ports - 1 - port);
        writeFields_[static_cast<std::size_t>(port)] = field;
    }
    chbWriteRegister = portItems("chbWriteRegister", "chbWriteP%1", ports, writeGroup);
    chbWriteRegister->setValue(0xFFFF); // every write item checked at creation
    connect(chbWriteRegister, &BitBoxGroup::bitClicked, this, [this] { writeItemClicked(); });
    writeGrid->addWidget(chbWriteRegister, 1, 0, 3, ports);
    writeGrid->setColumnStretch(ports + 1, 1);
    auto* writeOne =
        button(wide ? QStringLiteral("btnWritePort0") : QStringLiteral("btnWrite"),
               wide ? QStringLiteral("Write Port 0") : QStringLiteral("Write"), writeGroup);
    connect(writeOne, &QPushButton::clicked, this, [this] {
        // value() is empty after a conversion error, and then nothing is sent.
        if (const auto value = writeFields_[0]->value())
            WriteByte(static_cast<std::uint8_t>(*value));
    });
    writeGrid->addWidget(writeOne, 1, ports);
    if (wide) {
        auto* writeBoth = button(QStringLiteral("btnWritePorts"),
                                 QStringLiteral("Write Ports 0 and 1"), writeGroup);
        connect(writeBoth, &QPushButton::clicked, this, [this] {
            // Nothing is sent if either field fails to convert.
            if (const auto values = writeValues())
                WritePorts((*values)[0], (*values)[1]);
        });
        writeGrid->addWidget(writeBoth, 2, ports);
    }
    left->addWidget(writeGroup);
    left->addStretch(1);

    // Software reset and Device ID.
    grbSoftwareReset = new SoftwareResetGroup(io_, WriteSubstitute, this);
    right->addWidget(grbSoftwareReset);
    grbDeviceID = new DeviceIdGroup(
        io_, [this] { return address(); }, this);
    right->addWidget(grbDeviceID);
    right->addStretch(1);
    grbSoftwareReset->setFixedWidth(260);
    grbDeviceID->setFixedWidth(260);
}

// Empty when the list yields no address; io_ calls this for every transaction, the reset and ID
// groups included.
std::optional<std::uint8_t> PortExpanderPanel::address() {
    return cmbAddress->address();
}

// The byte goes straight after the device address, with no register number before it.
TAdapterStatus PortExpanderPanel::WriteByte(std::uint8_t DataByte) {
    const std::uint8_t bytes[] = {DataByte};
    return io_.writeRaw(bytes, WriteSubstitute);
}

TAdapterStatus PortExpanderPanel::WritePorts(std::uint8_t port0, std::uint8_t port1) {
    const std::uint8_t bytes[] = {port0, port1};
    return io_.writeRaw(bytes, WriteSubstitute);
}

// On the one-port window only values[0] is filled and values[1] stays 0. The first field that
// fails to convert ends the loop with nullopt.
std::optional<std::array<std::uint8_t, 2>> PortExpanderPanel::writeValues() {
    std::array<std::uint8_t, 2> values{};
    for (int port = 0; port < ports_; ++port) {
        const auto value = writeFields_[static_cast<std::size_t>(port)]->value();
        if (!value)
            return std::nullopt;
        values[static_cast<std::size_t>(port)] = static_cast<std::uint8_t>(*value);
    }
    return values;
}

// count 1 reads port 0 and count 2 reads both; a read that does not succeed leaves fields and
// items as they were.
void PortExpanderPanel::readPorts(int count) {
    std::vector<std::uint8_t> reply;
    if (io_.readRaw(count, reply, ReadSubstitute) != Status::Success)
        return;
    std::uint32_t items = chbReadRegister->value();
    for (int port = 0; port < count; ++port) {
        // Port values are taken from reply index 1 on; index 0 is skipped.
        const std::uint8_t value = reply[static_cast<std::size_t>(port) + 1];
        readFields_[static_cast<std::size_t>(port)]->setText(hexByte(value));
        const unsigned shift = 8u * static_cast<unsigned>(port);
        // Example: items 0xABCD, count 1 and value 0x12 give shift 0 and (0xABCD & ~0xFF) | 0x12 =
        // 0xAB12. Port 1's items keep their last read state.
        items = (items & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
    }
    chbReadRegister->setValue(items);
}

void PortExpanderPanel::writeFieldChanged(int port) {
    const auto values = writeValues();
    if (!values)
        return;
    // Example: fields A5 and 3C give items 0x3CA5; on one port the high byte is 0. The items
    // follow the fields even with Auto Write off.
    chbWriteRegister->setValue(std::uint32_t((*values)[1]) << 8 | (*values)[0]);
    if (!chbAuto->isOn())
        return;
    // A change of port 0 writes port 0 alone; a change of port 1 writes port 0 then port 1.
    if (port == 0)
        WriteByte((*values)[0]);
    else
        WritePorts((*values)[0], (*values)[1]);
}

// Copies the item bytes into the fields without their change handling, then runs only the last
// field's change. On two ports that is port 1, so WritePorts sends both; on one port WriteByte
// sends port 0.
void PortExpanderPanel::writeItemClicked() {
    const std::uint32_t items = chbWriteRegister->value();
    for (int port = 0; port < ports_; ++port)
        writeFields_[static_cast<std::size_t>(port)]->setValueDetached((items >> (8 * port)) &
                                                                       0xFF);
    writeFields_[static_cast<std::size_t>(ports_ - 1)]->runChange();
}

} // namespace kelmora
