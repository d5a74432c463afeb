/*
 * A group box that reads a chip's three Device ID bytes over the adapter and shows them both raw
 * and decoded. The address callback given to the constructor is asked at each click, so the group
 * uses whatever address it returns at that moment.
 */
#include "panels/expanders/DeviceIdGroup.h"

#include "link/Frames.h"
#include "ui/core/HexText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kelmora {

namespace {
constexpr std::uint8_t DeviceIdWrite = 0xF8;
constexpr std::uint8_t DeviceIdRead = 0xF9;
} // namespace

DeviceIdTexts decodeDeviceId(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                             const QString& prefix) {
    // The 24 ID bits split into 12 manufacturer, 9 part and 3 revision bits. Example: bytes 00,
    // 11, 0A give manufacturer 0x001, part 1 * 32 + 1 = 0x021 and revision 2.
    const unsigned manufacturer = b0 * 16u + b1 / 16u;
    const unsigned part = (b1 & 0x0Fu) * 32u + b2 / 8u;
    const unsigned revision = b2 & 0x07u;
    return {QStringLiteral("Manufacturer ID : ") + prefix + hexByte(manufacturer, 3),
            QStringLiteral("Part ID : ") + prefix + hexByte(part, 3),
            QStringLiteral("Revision : ") + prefix + hexByte(revision, 1)};
}

DeviceIdGroup::DeviceIdGroup(RegisterIo& io, std::function<std::optional<std::uint8_t>()> address,
                             QWidget* parent, const QString& prefix)
    : QGroupBox(QStringLiteral("Device ID"), parent), io_(io), address_(std::move(address)),
      prefix_(prefix) {
    setObjectName(QStringLiteral("grbDeviceID"));
    auto* grid = new QGridLayout(this);
    // Row 0 holds the three raw bytes in columns 0 to 2 and the Read button in column 3; the
    // decoded texts span all four columns below.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QStringLiteral("??"), this);
        label->setObjectName(QStringLiteral("DeviceID%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(32);
        grid->addWidget(label, 0, i);
        DeviceID[static_cast<std::size_t>(i)] = label;
    }
    lblManufacturer = new QLabel(QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"), this);
    lblPartID = new QLabel(QStringLiteral("Part ID : xxxxxxxxx"), this);
    lblRev = new QLabel(QStringLiteral("Revision : xxx"), this);
    lblManufacturer->setObjectName(QStringLiteral("lblManufacturer"));
    lblPartID->setObjectName(QStringLiteral("lblPartID"));
    lblRev->setObjectName(QStringLiteral("lblRev"));
    grid->addWidget(lblManufacturer, 1, 0, 1, 4);
    grid->addWidget(lblPartID, 2, 0, 1, 4);
    grid->addWidget(lblRev, 3, 0, 1, 4);
    auto* read = new QPushButton(QStringLiteral("Read"), this);
    read->setObjectName(QStringLiteral("btnReadDeviceID"));
    grid->addWidget(read, 0, 3);
    connect(read, &QPushButton::clicked, this, &DeviceIdGroup::btnReadDeviceIDClick);
}

void DeviceIdGroup::btnReadDeviceIDClick() {
    const auto address = address_();
    // With no address from the callback, nothing is sent and the labels keep their text.
    if (!address)
        return;
    const std::uint8_t chip[] = {*address};
    std::vector<std::uint8_t> reply;
    // Writes the chip's address to the Device ID write address, then reads three bytes from the
    // read address; on any status but Success the labels stay as they were.
    if (io_.readFrame(Frame::i2cWriteRead(DeviceIdWrite, DeviceIdRead, chip, 3), 3, reply,
                      Status::HardwareNotDetected) != Status::Success)
        return;
    // The ID bytes are the reply's bytes 1 to 3; its first byte is not shown.
    for (std::size_t i = 0; i < 3; ++i)
        DeviceID[i]->setText(hexByte(reply[i + 1]));
    const DeviceIdTexts texts = decodeDeviceId(reply[1], reply[2], reply[3], prefix_);
    lblManufacturer->setText(texts.manufacturer);
    lblPartID->setText(texts.part);
    lblRev->setText(texts.revision);
}

} // namespace kelmora
