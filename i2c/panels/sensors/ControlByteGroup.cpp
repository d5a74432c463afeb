/*
 * Builds one chip group of the switch and multiplexer windows and carries its control-byte
 * transfers. The constructor lays out the address field, the Auto Write box and the control
 * display with its Write and Read buttons, plus an empty channel column that addChannelBoxes fills
 * later. The buttons only emit writeClicked or readClicked with the group number, so the window
 * decides what to send. Every transfer goes through a RegisterIo from the frame, which asks
 * address() for the address at each frame.
 */
#include "panels/sensors/ControlByteGroup.h"

#include "devices/RegisterIo.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/DisplayLook.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <vector>

namespace kelmora {

namespace {
// "0xE0", "0xE2", ... "0xEE".
const std::array<const char*, 8> addressItems = {"0xE0", "0xE2", "0xE4", "0xE6",
                                                 "0xE8", "0xEA", "0xEC", "0xEE"};
} // namespace

ControlByteGroup::ControlByteGroup(const ControlGroupSpec& setup, int number, MainFrame* frame,
                                   QWidget* parent)
    : QGroupBox(QString::fromUtf8(setup.caption), parent), number_(number),
      fixedAddress_(setup.fixedAddress) {
    setObjectName(QString::fromUtf8(setup.name));
    // The lambda is called once per frame, so a new list item counts from the next transfer. list_
    // does not exist yet at this point, but the lambda only runs when a transfer does.
    io_ = std::make_unique<RegisterIo>(frame->registerIo([this] { return address(); }));

    auto* layout = new QGridLayout(this);

    auto* control = new QGroupBox(QStringLiteral("Control Register"), this);
    control->setObjectName(QString::fromUtf8(setup.control));
    auto* controlLayout = new QHBoxLayout(control);
    display_ = new MatrixDisplay(QString::fromUtf8(setup.display), control, QStringLiteral("00"));
    auto* buttons = new QVBoxLayout;
    const auto makeButton = [this, control, buttons](const char* name, const char* caption,
                                                     const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), control);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(hint));
        // The group number is stored as "Tag" on both buttons and is also sent by the click
        // signals below, so one handler can tell which group was clicked.
        b->setProperty("Tag", number_);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* write = makeButton(setup.write, "Write", setup.writeHint);
    QPushButton* read = makeButton(setup.read, "Read", setup.readHint);
    connect(write, &QPushButton::clicked, this, [this] { emit writeClicked(number_); });
    connect(read, &QPushButton::clicked, this, [this] { emit readClicked(number_); });
    controlLayout->addWidget(display_);
    controlLayout->addLayout(buttons);

    auto* addressLabel = new QLabel(QStringLiteral("Device Address"), this);
    QWidget* addressField = nullptr;
    if (setup.address) {
        // Takes the first `setup.addresses` of the eight items, so that count must be at most 8;
        // with 4, the list offers 0xE0 to 0xE6.
        list_ = new AddressSelector(
            this, std::span<const char* const>(addressItems.data(),
                                               static_cast<std::size_t>(setup.addresses)));
        list_->setObjectName(QString::fromUtf8(setup.address));
        list_->setToolTip(QString::fromUtf8(setup.addressHint));
        list_->select(0);
        addressField = list_;
    } else {
        // Without a list the address is fixed. It is shown as read-only text, for example "0xE0",
        // and address() returns it from fixedAddress_.
        QLabel* text = readout(QStringLiteral("txtAddress"),
                               QStringLiteral("0x") + hexByte(setup.fixedAddress), this);
        text->setToolTip(QString::fromUtf8(setup.addressHint));
        addressField = text;
    }

    autoWrite_ = new AutoWriteBox(this, true);
    autoWrite_->setObjectName(QString::fromUtf8(setup.autoWrite));
    autoWrite_->setToolTip(QStringLiteral("Send any changes immediately to device"));

    channels_ = new QVBoxLayout;
    layout->addWidget(addressLabel, 0, 0);
    layout->addWidget(addressField, 1, 0);
    layout->addWidget(autoWrite_, 2, 0);
    layout->addWidget(control, 3, 0);
    // The channel column spans rows 0 to 4 beside the left column, and the stretch on the empty
    // row 4 keeps the left widgets packed at the top.
    layout->addLayout(channels_, 0, 1, 5, 1);
    layout->setRowStretch(4, 1);
}

ControlByteGroup::~ControlByteGroup() = default;

bool ControlByteGroup::autoWrite() const {
    return autoWrite_->isOn();
}

void ControlByteGroup::setDisplay(std::uint8_t value) {
    display_->setText(hexByte(value));
}

// Display text that does not parse gives no value; a parsed value is cut to its low eight bits by
// the cast.
std::optional<std::uint8_t> ControlByteGroup::display() const {
    const auto value = parseHex(display_->text());
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint8_t> ControlByteGroup::address() const {
    if (!list_)
        return fixedAddress_;
    return list_->address();
}

// Sends the value as the frame's only byte, with no register byte before it, and returns the
// status to the caller.
TAdapterStatus ControlByteGroup::writeControl(std::uint8_t value) {
    const std::uint8_t bytes[] = {value};
    return io_->writeRaw(bytes, Status::NoHardwareConnected);
}

// Nothing is sent when the display does not parse, and the write's status is dropped here.
void ControlByteGroup::writeDisplayed() {
    if (const auto value = display())
        writeControl(*value);
}

// The data byte is taken from reply[1]. Any status other than Success gives no value, and the
// status itself is not passed on.
std::optional<std::uint8_t> ControlByteGroup::readControl() {
    std::vector<std::uint8_t> reply;
    if (io_->readRaw(1, reply, Status::NoHardwareConnected) != Status::Success)
        return std::nullopt;
    return reply[1];
}

BitBoxGroup* ControlByteGroup::addChannelBoxes(const char* boxName, const char* caption,
                                               const char* hint, const char* namePattern, int count,
                                               bool readOnly) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(boxName));
    box->setToolTip(QString::fromUtf8(hint));
    BitBoxSpec boxSetup;
    boxSetup.namePattern = namePattern;
    // For `count` 4 the group covers bits 0 to 3 with highestBit 3, in one column with Channel 0
    // first; the loop below replaces the null captions with "Channel n".
    boxSetup.highestBit = count - 1;
    boxSetup.count = count;
    boxSetup.checkedCaption = nullptr;
    boxSetup.uncheckedCaption = nullptr;
    boxSetup.readOnly = readOnly;
    boxSetup.columns = 1;
    boxSetup.lowestFirst = true;
    auto* boxes = new BitBoxGroup(boxSetup, box);
    for (int bit = 0; bit < count; ++bit)
        boxes->box(bit)->setText(QStringLiteral("Channel %1").arg(bit));
    (new QVBoxLayout(box))->addWidget(boxes);
    channels_->addWidget(box);
    return boxes;
}

} // namespace kelmora
