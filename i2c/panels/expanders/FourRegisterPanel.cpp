#include "panels/expanders/FourRegisterPanel.h"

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

namespace {
struct RegisterLook {
    const char* group;
    const char* label;
    const char* field;
    const char* checked;
    const char* unchecked;
    char legendLetter;
};
constexpr RegisterLook looks[4] = {
    {"Register 0", "Input", "edtRead", "High", "Low", 'I'},
    {"Register 1", "Output", "edtOutput", "High", "Low", 'O'},
    {"Register 2", "Polarity", "edtPolarity", "Inverted", "Not Inverted", 'N'},
    {"Register 3", "Configuration", "edtConfig", "Input", "Output", 'C'},
};

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

FourRegisterPanel::FourRegisterPanel(MainFrame* frame, const FourRegisterWindow& chip)
    : DeviceWindow(frame, {.hexKeyFilter = true}), data_(chip),
      io_(frame->registerIo([this] { return address(); })) {
    setCaption(QString::fromUtf8(chip.caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    chbAuto = new AutoWriteBox(this);
    chbAuto->setObjectName(QStringLiteral("chbAuto"));

    for (int reg = 0; reg < 4; ++reg) {
        const RegisterLook& look = looks[reg];
        auto* group = new QGroupBox(QString::fromUtf8(look.group), this);
        auto* row = new QGridLayout(group);
        auto* field = new HexByteEdit(group, 2, HexByteEdit::Completion::PadTwo);
        field->setObjectName(QString::fromUtf8(look.field));
        field->setFixedWidth(44);
        QString legend;
        for (int bit = chip.bits - 1; bit >= 0; --bit)
            legend += QStringLiteral("%1%2 ").arg(QLatin1Char(look.legendLetter)).arg(bit);
        const QByteArray legendText = legend.trimmed().toUtf8();
        const QByteArray pattern = QStringLiteral("chbReg%1%2").arg(reg).arg("%1").toUtf8();
        auto* boxes = new BitBoxGroup({.namePattern = pattern.constData(),
                                       .highestBit = chip.bits - 1,
                                       .count = chip.bits,
                                       .checkedCaption = look.checked,
                                       .uncheckedCaption = look.unchecked,
                                       .legend = legendText.constData(),
                                       .readOnly = reg == 0},
                                      group);
        auto* read = button(QStringLiteral("btnReg%1Read").arg(reg), QStringLiteral("Read"), group);
        QPushButton* write = nullptr;
        // The label on a line of its own, so the first column is the field's width in every
        // group and the bits line up from group to group.
        row->addWidget(new QLabel(QString::fromUtf8(look.label), group), 0, 0, 1, 2);
        row->addWidget(field, 2, 0);
        row->addWidget(boxes, 1, 1, 2, 1);
        row->setColumnStretch(2, 1);
        row->addWidget(read, 1, 3);
        if (reg == 0) {
            field->setReadOnly(true);
            field->setCompletion(HexByteEdit::Completion::None);
        } else {
            write =
                button(QStringLiteral("btnReg%1Write").arg(reg), QStringLiteral("Write"), group);
            row->addWidget(write, 2, 3);
        }
        field->setTextDetached(QString::fromUtf8(chip.start[static_cast<std::size_t>(reg)]));
        if (reg == 0 && chip.inputUndefined)
            boxes->setUndefined(QStringLiteral("Undefined"));
        else
            boxes->setValue(parseHex(field->text()).value_or(0));
        auto* registerRow = new RegisterRow(reg, {field, boxes, read, write}, chbAuto, this);
        registerRow->setReader([this](RegisterRow& r) { readRegister(r); });
        if (reg > 0)
            registerRow->setWriter([this, reg](std::uint32_t value) {
                return writeRegister(reg, value, RegisterIo::Show::Yes);
            });
        rows_[static_cast<std::size_t>(reg)] = registerRow;
        layout->addWidget(group);
    }
    std::vector<BitBoxGroup*> boxes;
    for (RegisterRow* row : rows_)
        boxes.push_back(row->boxes());
    BitBoxGroup::alignColumns(boxes);
    edtRead = rows_[0]->field();
    edtOutput = rows_[1]->field();
    edtPolarity = rows_[2]->field();
    edtConfig = rows_[3]->field();

    auto* bottom = new QHBoxLayout;
    auto* readAll = button(QStringLiteral("btnReadAll"), QStringLiteral("Read All"), this);
    auto* writeAll = button(QStringLiteral("btnWriteAll"), QStringLiteral("Write All"), this);
    connect(readAll, &QPushButton::clicked, this, &FourRegisterPanel::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &FourRegisterPanel::btnWriteAllClick);
    bottom->addWidget(readAll);
    bottom->addWidget(writeAll);
    bottom->addWidget(chbAuto);
    bottom->addStretch(1);
    auto* addressGroup = new QGroupBox(QStringLiteral("Device Address"), this);
    auto* addressLayout = new QHBoxLayout(addressGroup);
    if (chip.addresses.empty()) {
        lblAddress = new QLabel(QString::fromUtf8(chip.fixedAddress), addressGroup);
        lblAddress->setObjectName(QStringLiteral("lblAddress"));
        addressLayout->addWidget(lblAddress);
    } else {
        cmbAddress = new AddressSelector(addressGroup, chip.addresses);
        cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
        cmbAddress->select(0);
        if (chip.createSelectsFirst && chip.deviceAddress)
            *chip.deviceAddress = addressFromText(cmbAddress->currentText()).value_or(0);
        connect(cmbAddress, &AddressSelector::addressChosen, this, [this](std::uint8_t value, int) {
            if (data_.deviceAddress)
                *data_.deviceAddress = value;
        });
        addressLayout->addWidget(cmbAddress);
    }
    bottom->addWidget(addressGroup);
    layout->addLayout(bottom);
    layout->addStretch(1);
}

std::optional<std::uint8_t> FourRegisterPanel::address() {
    if (lblAddress) {
        const auto value = addressFromText(lblAddress->text());
        if (!value)
            parseHexOrComplain(lblAddress->text(), this);
        return value;
    }
    return data_.deviceAddress ? std::optional<std::uint8_t>(*data_.deviceAddress) : std::nullopt;
}

std::optional<TAdapterStatus> FourRegisterPanel::readInto(RegisterRow& row, RegisterIo::Show show) {
    std::vector<std::uint8_t> reply;
    const TAdapterStatus status =
        io_.read(static_cast<std::uint8_t>(row.reg()), 1, reply, data_.substitute, show);
    if (status == Status::Success) {
        if (row.reg() == 0)
            edtRead->setProperty("Tag", reply[1]);
        row.showRead(reply[1]);
    }
    return status;
}

void FourRegisterPanel::readRegister(RegisterRow& row) {
    const auto show = data_.readStatusLast ? RegisterIo::Show::No : RegisterIo::Show::Yes;
    const auto status = readInto(row, show);
    if (data_.readStatusLast)
        io_.show(*status);
}

TAdapterStatus FourRegisterPanel::writeRegister(int reg, std::uint32_t value,
                                                RegisterIo::Show show) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value)};
    return io_.write(static_cast<std::uint8_t>(reg), bytes, data_.substitute, show);
}

void FourRegisterPanel::btnReadAllClick() {
    const AutoWriteBox::Suspension suspended(*chbAuto);
    std::vector<TransferStep> steps;
    for (RegisterRow* row : rows_)
        steps.push_back([this, row] { return readInto(*row, RegisterIo::Show::No); });
    if (const auto status = runChain({ChainStop::AtFirstFailure, data_.substitute}, steps))
        io_.show(*status);
}

void FourRegisterPanel::btnWriteAllClick() {
    std::vector<TransferStep> steps;
    for (int reg = 1; reg < 4; ++reg)
        steps.push_back([this, reg]() -> std::optional<TAdapterStatus> {
            const auto value = rows_[static_cast<std::size_t>(reg)]->field()->value();
            if (!value)
                return std::nullopt;
            return writeRegister(reg, *value, RegisterIo::Show::No);
        });
    if (const auto status = runChain({data_.writeAllStop, data_.substitute}, steps))
        io_.show(*status);
}

} // namespace kelmora
