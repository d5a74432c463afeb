#include "panels/expanders/Pca9555.h"

#include "devices/TransferChain.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/RegisterRow.h"
#include "ui/core/HexText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmPCA9555> frmPCA9555;

namespace Pca9555 {
std::uint8_t DeviceAddress = 0;
constexpr std::array<const char*, 12> Addresses{"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A",
                                                "0x4C", "0x4E", "0xE8", "0xEA", "0xEC", "0xEE"};
} // namespace Pca9555

namespace {
constexpr TAdapterStatus WriteSubstitute = Status::HardwareNotDetected;
constexpr TAdapterStatus ReadSubstitute = Status::NoHardwareConnected;

// One group of a register pair, port 1 shown above port 0.
struct PairLook {
    const char* group;
    const char* label;
    std::array<const char*, 2> fields; // even, odd register
    std::array<const char*, 2> boxes;
    const char* checked;
    const char* unchecked;
    const char* start;
};
constexpr PairLook pairs[3] = {
    {"Registers 3 and 2",
     "Output",
     {"edtRegister2", "edtRegister3"},
     {"chbReg2%1", "chbReg3%1"},
     "High",
     "Low",
     "FF"},
    {"Registers 5 and 4",
     "Polarity",
     {"edtPolarity0", "edtPolarity1"},
     {"chb4%1", "chb5%1"},
     "Inverted",
     "Not Inverted",
     "00"},
    {"Registers 7 and 6",
     "Configuration",
     {"edtConfig0", "edtConfig1"},
     {"chb6%1", "chb7%1"},
     "Input",
     "Output",
     "FF"},
};

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QString legendOf(int reg) {
    QStringList words;
    for (int bit = 7; bit >= 0; --bit)
        words << QStringLiteral("%1.%2").arg(reg).arg(bit);
    return words.join(QLatin1Char(' '));
}
} // namespace

TfrmPCA9555::TfrmPCA9555(MainFrame* frame)
    : DeviceWindow(frame, {.hexKeyFilter = true}),
      io_(frame->registerIo([] { return std::optional<std::uint8_t>(Pca9555::DeviceAddress); })) {
    setCaption(QStringLiteral("PCA9535/PCA9555/PCA9539 16-bit I/O Expander"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    chbAutoWrite = new AutoWriteBox(this);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));

    auto* inputs = new QGroupBox(QStringLiteral("Input (Registers 1 and 0)"), this);
    auto* inputRow = new QHBoxLayout(inputs);
    edtRegister1 = new QLabel(QStringLiteral("FF"), inputs);
    edtRegister0 = new QLabel(QStringLiteral("FF"), inputs);
    edtRegister1->setObjectName(QStringLiteral("edtRegister1"));
    edtRegister0->setObjectName(QStringLiteral("edtRegister0"));
    for (QLabel* label : {edtRegister1, edtRegister0}) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(36);
        label->setAlignment(Qt::AlignCenter);
    }
    auto* inputRead = button(QStringLiteral("btnInputRead"), QStringLiteral("Read Inputs"), inputs);
    connect(inputRead, &QPushButton::clicked, this, &TfrmPCA9555::btnReadInputClick);
    inputRow->addWidget(new QLabel(QStringLiteral("Port 1"), inputs));
    inputRow->addWidget(edtRegister1);
    inputRow->addWidget(new QLabel(QStringLiteral("Port 0"), inputs));
    inputRow->addWidget(edtRegister0);
    inputRow->addStretch(1);
    inputRow->addWidget(inputRead);
    layout->addWidget(inputs);

    std::vector<BitBoxGroup*> boxGroups;
    for (int p = 0; p < 3; ++p) {
        const PairLook& look = pairs[p];
        const int even = 2 + 2 * p;
        auto* group = new QGroupBox(QString::fromUtf8(look.group), this);
        auto* grid = new QGridLayout(group);
        grid->setVerticalSpacing(3);
        // The label and the pair's buttons share the first line; below it the registers, port 1
        // above port 0, each a line of bit names over a line of field, boxes and buttons.
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(QString::fromUtf8(look.label), group));
        header->addStretch(1);
        grid->addLayout(header, 0, 0, 1, 4);
        for (int port = 1; port >= 0; --port) {
            const int reg = even + port;
            const int line = 2 * (1 - port) + 1;
            auto* field = new HexByteEdit(group, 2, HexByteEdit::Completion::PadTwo);
            field->setObjectName(QString::fromUtf8(look.fields[port]));
            field->setFixedWidth(44);
            const QByteArray legend = legendOf(reg).toUtf8();
            auto* boxes = new BitBoxGroup({.namePattern = look.boxes[port],
                                           .checkedCaption = look.checked,
                                           .uncheckedCaption = look.unchecked,
                                           .legend = legend.constData()},
                                          group);
            boxes->setObjectName(QStringLiteral("pnlReg%1").arg(reg));
            auto* read =
                button(QStringLiteral("btnRead%1").arg(reg), QStringLiteral("Read"), group);
            auto* write =
                button(QStringLiteral("btnWrite%1").arg(reg), QStringLiteral("Write"), group);
            field->setTextDetached(QString::fromUtf8(look.start));
            boxes->setValue(parseHex(field->text()).value_or(0));
            grid->addWidget(field, line + 1, 0);
            grid->addWidget(boxes, line, 1, 2, 1);
            grid->addWidget(read, line, 3);
            grid->addWidget(write, line + 1, 3);
            auto* registerRow =
                new RegisterRow(reg, {field, boxes, read, write}, chbAutoWrite, this);
            registerRow->setReader([this](RegisterRow& r) {
                const TAdapterStatus status = ReadByte(static_cast<std::uint8_t>(r.reg()));
                if (status == Status::Success)
                    r.showRead(ReplyBuffer[1]);
                io_.show(status);
            });
            registerRow->setWriter([this, reg](std::uint32_t value) {
                return WriteByte(static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value));
            });
            rows_[static_cast<std::size_t>(reg - 2)] = registerRow;
            boxGroups.push_back(boxes);
        }
        const QString pairName = QStringLiteral("%1%2").arg(even).arg(even + 1);
        const QString pairCaption = QStringLiteral("Reg %1/%2").arg(even).arg(even + 1);
        auto* readPairButton = button(QStringLiteral("btnRead") + pairName,
                                      QStringLiteral("Read ") + pairCaption, group);
        auto* writePairButton = button(QStringLiteral("btnWrite") + pairName,
                                       QStringLiteral("Write ") + pairCaption, group);
        connect(readPairButton, &QPushButton::clicked, this, [this, even] { readPair(even); });
        connect(writePairButton, &QPushButton::clicked, this, [this, even] { writePair(even); });
        grid->setColumnStretch(2, 1);
        header->addWidget(readPairButton);
        header->addWidget(writePairButton);
        layout->addWidget(group);
    }

    BitBoxGroup::alignColumns(boxGroups);

    auto* bottom = new QHBoxLayout;
    auto* readAll = button(QStringLiteral("btnReadAll"), QStringLiteral("Read All"), this);
    auto* writeAll = button(QStringLiteral("btnWriteAll"), QStringLiteral("Write All"), this);
    connect(readAll, &QPushButton::clicked, this, &TfrmPCA9555::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCA9555::btnWriteAllClick);
    cmbAddress = new AddressSelector(this, Pca9555::Addresses);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    connect(cmbAddress, &AddressSelector::addressChosen, this,
            [](std::uint8_t value, int) { Pca9555::DeviceAddress = value; });
    bottom->addWidget(readAll);
    bottom->addWidget(writeAll);
    bottom->addWidget(chbAutoWrite);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Device Address"), this));
    bottom->addWidget(cmbAddress);
    layout->addLayout(bottom);
    layout->addStretch(1);
}

TAdapterStatus TfrmPCA9555::WriteByte(std::uint8_t subaddress, std::uint8_t databyte) {
    const std::uint8_t bytes[] = {databyte};
    return io_.write(subaddress, bytes, WriteSubstitute);
}

TAdapterStatus TfrmPCA9555::WriteWord(std::uint8_t subaddress, std::uint8_t databyte0,
                                      std::uint8_t databyte1) {
    const std::uint8_t bytes[] = {databyte0, databyte1};
    return io_.write(subaddress, bytes, WriteSubstitute);
}

TAdapterStatus TfrmPCA9555::ReadByte(std::uint8_t subaddress) {
    return io_.read(subaddress, 1, ReplyBuffer, ReadSubstitute, RegisterIo::Show::No);
}

TAdapterStatus TfrmPCA9555::ReadWord(std::uint8_t subaddress) {
    return io_.read(subaddress, 2, ReplyBuffer, ReadSubstitute, RegisterIo::Show::No);
}

void TfrmPCA9555::showPair(int even) {
    if (even == 0) {
        edtRegister0->setText(hexByte(ReplyBuffer[1]));
        edtRegister1->setText(hexByte(ReplyBuffer[2]));
        return;
    }
    row(even)->showRead(ReplyBuffer[1]);
    row(even + 1)->showRead(ReplyBuffer[2]);
}

void TfrmPCA9555::readPair(int even) {
    const TAdapterStatus status = ReadWord(static_cast<std::uint8_t>(even));
    if (status == Status::Success)
        showPair(even);
    io_.show(status);
}

void TfrmPCA9555::btnReadInputClick() {
    readPair(0);
}

std::optional<std::array<std::uint8_t, 2>> TfrmPCA9555::pairValues(int even) {
    const auto low = row(even)->field()->value();
    if (!low)
        return std::nullopt;
    const auto high = row(even + 1)->field()->value();
    if (!high)
        return std::nullopt;
    return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(*low),
                                       static_cast<std::uint8_t>(*high)};
}

void TfrmPCA9555::writePair(int even) {
    if (const auto values = pairValues(even))
        WriteWord(static_cast<std::uint8_t>(even), (*values)[0], (*values)[1]);
}

void TfrmPCA9555::btnReadAllClick() {
    const AutoWriteBox::Suspension suspended(*chbAutoWrite);
    std::vector<TransferStep> steps;
    for (int even = 0; even < 8; even += 2)
        steps.push_back([this, even]() -> std::optional<TAdapterStatus> {
            const TAdapterStatus status = ReadWord(static_cast<std::uint8_t>(even));
            if (status == Status::Success)
                showPair(even);
            return status;
        });
    if (const auto status = runChain({ChainStop::AtFirstFailure, ReadSubstitute}, steps))
        io_.show(*status);
}

void TfrmPCA9555::btnWriteAllClick() {
    std::vector<TransferStep> steps;
    for (int even = 2; even < 8; even += 2)
        steps.push_back([this, even]() -> std::optional<TAdapterStatus> {
            const auto values = pairValues(even);
            if (!values)
                return std::nullopt;
            return io_.write(static_cast<std::uint8_t>(even), *values, WriteSubstitute,
                             RegisterIo::Show::No);
        });
    if (const auto status = runChain({ChainStop::AtLinkFailure, WriteSubstitute}, steps))
        io_.show(*status);
}

} // namespace kelmora
