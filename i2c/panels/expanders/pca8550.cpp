/*
 * Builds the window for four non-volatile register chips, in a group per chip, and moves their
 * bytes over the bus. Each group's address lives in a pca8550 global: the group's RegisterIo reads
 * it at every transfer through addressOf, and its address list writes it when an address is
 * chosen. The PCA8550 and PCA9559 groups keep their data byte in a global too: box clicks edit it
 * and may send it, and Read replaces it with the chip's byte. The PCA9560 and PCA9561 groups go
 * through RegisterDevice objects over their chips' maps, and their hex fields are only read when a
 * button uses them.
 */
#include "panels/expanders/pca8550.h"

#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <bit>

namespace kelmora {

// A QPointer becomes null when the window it points to is destroyed, so callers can test it before
// use.
QPointer<TfrmPCA8550> frmPCA8550;

namespace pca8550 {
// These globals are shared by every TfrmPCA8550 and are reset by each constructor; the RegisterIo
// objects and address lists hold references to them.
std::uint8_t PCA8550Address = 0;
std::uint8_t PCA9559Address = 0;
std::uint8_t PCA9560Address = 0;
std::uint8_t PCA9561Address = 0;
std::uint8_t PCA8550Data = 0;
std::uint8_t PCA9559Data = 0;
constexpr std::array<const char*, 4> Addresses{"0x98", "0x9A", "0x9C", "0x9E"};
// Indexed by the item of cmbSpecial, whose nine items match these nine entries.
constexpr std::array<std::uint8_t, 9> PCA9561Modes{0xF1, 0xF5, 0xF9, 0xFD, 0xF2,
                                                   0xF0, 0xF4, 0xF8, 0xFC};
// Indexed by the item of cmbPCa9560Special, whose four items match these four entries.
constexpr std::array<std::uint8_t, 4> PCA9560Modes{0xF8, 0xFC, 0xFE, 0xFF};
} // namespace pca8550

namespace {
// The status every transfer of this window reports for a frame that was not sent whole; it is used
// for raw frames and for the maps' rule alike.
constexpr TAdapterStatus Substitute = Status::NoHardwareConnected;

// The chips of the four groups.
constexpr const NonVolatileChipRow* chip8550 = findNonVolatileChip("PCA8550");
constexpr const NonVolatileChipRow* chip9559 = findNonVolatileChip("PCA9559");
constexpr const NonVolatileChipRow* chip9560 = findNonVolatileChip("PCA9560");
constexpr const NonVolatileChipRow* chip9561 = findNonVolatileChip("PCA9561");
// Searched in this order by registerMapOf.
constexpr const NonVolatileChipRow* groupChips[] = {chip8550, chip9559, chip9560, chip9561};

// Wraps a chip's register rows in a map whose rule reports Substitute, so the two RegisterDevice
// groups report failures the same way as the raw frames.
RegisterMap mapOf(const NonVolatileChipRow* chip) {
    return {.registers = chip->registers, .rule = {.substitute = Substitute}};
}

// Read-only value display: a sunken, centred panel label at least 32 pixels wide, used for the
// data bytes and the fixed PCA8550 address.
QLabel* staticText(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(32);
    return label;
}

HexByteEdit* eepromField(const QString& name, QWidget* parent) {
    // No completion on leaving (a single digit is written as its value) and no change handling:
    // the text is read when a button uses it.
    auto* field = new HexByteEdit(parent, 2, HexByteEdit::Completion::None);
    field->setChangeHandling(false);
    field->setObjectName(name);
    field->setTextDetached(QStringLiteral("FF"));
    field->setFixedWidth(44);
    return field;
}

// Each choice in the list is stored into `variable`, which is one of the address globals. The
// connection is tied to `owner`, so it ends when the window goes away.
AddressSelector* addressList(const char* name, QWidget* parent, std::uint8_t& variable,
                             QObject* owner) {
    auto* list = new AddressSelector(parent, pca8550::Addresses);
    list->setObjectName(QString::fromUtf8(name));
    list->select(0);
    QObject::connect(list, &AddressSelector::addressChosen, owner,
                     [&variable](std::uint8_t value, int) { variable = value; });
    return list;
}

// The returned callable reads `variable` on every call rather than copying it, so a RegisterIo
// built over it sends to whatever address was last chosen. It never returns nullopt.
RegisterIo::Address addressOf(const std::uint8_t& variable) {
    return [&variable] { return std::optional<std::uint8_t>(variable); };
}
} // namespace

TfrmPCA8550::TfrmPCA8550(MainFrame* frame)
    : DeviceWindow(frame, {.hexKeyFilter = true}),
      io8550_(frame->registerIo(addressOf(pca8550::PCA8550Address))),
      io9559_(frame->registerIo(addressOf(pca8550::PCA9559Address))),
      pca9560_(frame->registerIo(addressOf(pca8550::PCA9560Address)), mapOf(chip9560)),
      pca9561_(frame->registerIo(addressOf(pca8550::PCA9561Address)), mapOf(chip9561)) {
    using namespace pca8550;
    // The addresses are set before any group is built: the PCA8550 has no list and stays at 0x9C,
    // matching the "9C" label, and the other three start at the first entry of Addresses.
    PCA8550Address = 0x9C;
    PCA9559Address = 0x98;
    PCA9560Address = 0x98;
    PCA9561Address = 0x98;
    PCA8550Data = 0;
    PCA9559Data = 0;
    setCaption(QStringLiteral("PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    // The two one-byte groups.
    struct DataGroupLook {
        const char* group;
        const char* caption;
        const char* data;
        const char* boxes; // the boxes' names, lowest bit first
        const char* legend;
        const NonVolatileChipRow* chip;
        const char* autoWrite;
        const char* read;
        const char* write;
    };
    // Box names and legends are space-separated, one entry per box, lowest bit first.
    constexpr DataGroupLook looks[] = {
        {"grbPCA8550", "PCA8550", "edt8550Data",
         "chbMuxDataA chbMuxDataB chbMuxDataC chbMuxDataD chbLatchA",
         "Mux|Data|A Mux|Data|B Mux|Data|C Mux|Data|D Non-muxed|data", chip8550, "chb8550AutoWrite",
         "btn8550Read", "btnPCA8550Write"},
        {"grbPCA9559", "PCA9559", "edt9559Data",
         "chbPCA9559_A chbPCA9559_B chbPCA9559_C chbPCA9559_D chbPCA9559_E chbPCA9559_F",
         "Mux|Data|A Mux|Data|B Mux|Data|C Mux|Data|D Mux|Data|E Non-muxed|data", chip9559,
         "chb9559AutoWrite", "btn9559Read", "btnPCA9559Write"},
    };
    // g picks both the look and the layout column: PCA8550 at column 0, PCA9559 at column 1.
    for (int g = 0; g < 2; ++g) {
        const DataGroupLook& look = looks[g];
        const bool is8550 = g == 0;
        // The lambdas below capture byte and io by reference. They stay valid because they refer
        // to a namespace global and a member of this window.
        std::uint8_t& byte = is8550 ? PCA8550Data : PCA9559Data;
        RegisterIo& io = is8550 ? io8550_ : io9559_;
        auto* group = namedGroup(look.group, look.caption, this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(
            new QLabel(is8550 ? QStringLiteral("Device Address") : QStringLiteral("I²C Address"),
                       group),
            0, 0);
        // Only the PCA9559 gets an address list; the PCA8550 shows its single fixed address as
        // static text.
        if (is8550) {
            edtPCA8550Address = staticText("edtPCA8550Address", "9C", group);
            grid->addWidget(edtPCA8550Address, 0, 1);
        } else {
            cmbPCA9559Address = addressList("cmbPCA9559Address", group, PCA9559Address, this);
            grid->addWidget(cmbPCA9559Address, 0, 1);
        }
        grid->addWidget(new QLabel(QStringLiteral("Data Byte"), group), 1, 0);
        QLabel* shown = staticText(look.data, "00", group);
        grid->addWidget(shown, 1, 1);
        // One box a bit of the chip's data byte, lowest bit first; "|" stands for the blanks of
        // a caption.
        const int bits = std::popcount(look.chip->dataMask);
        // For example, a data mask with five bits set gives five boxes for bits 0 to 4.
        auto* boxes = new BitBoxGroup({.highestBit = bits - 1,
                                       .count = bits,
                                       .checkedCaption = nullptr,
                                       .uncheckedCaption = nullptr,
                                       .legend = look.legend,
                                       .columns = 1,
                                       .lowestFirst = true},
                                      group);
        // If the names string has fewer entries than there are boxes, QStringList::value returns
        // an empty string for the extra boxes, leaving them unnamed.
        const QStringList names = QString::fromUtf8(look.boxes).split(QLatin1Char(' '));
        for (std::size_t i = 0; i < boxes->boxes().size(); ++i) {
            QCheckBox* box = boxes->boxes()[i];
            box->setText(box->text().replace(QLatin1Char('|'), QLatin1Char(' ')));
            box->setObjectName(names.value(int(i)));
        }
        grid->addWidget(boxes, 2, 0, 1, 2);
        auto* autoWrite = new AutoWriteBox(group);
        autoWrite->setObjectName(QString::fromUtf8(look.autoWrite));
        grid->addWidget(autoWrite, 3, 0, 1, 2);
        auto* read = namedButton(look.read, "Read", nullptr, group);
        auto* write = namedButton(look.write, "Write", nullptr, group);
        grid->addWidget(read, 4, 0);
        grid->addWidget(write, 4, 1);
        grid->setRowStretch(5, 1);
        // A click changes one bit of the group's byte and may send it at once; see dataBitClick.
        connect(boxes, &BitBoxGroup::bitClicked, this,
                [this, &io, &byte, shown, autoWrite](std::uint32_t mask, bool checked) {
                    dataBitClick(io, byte, shown, autoWrite, mask, checked);
                });
        // Read replaces the group's byte with the chip's byte and updates the boxes and the label.
        connect(read, &QPushButton::clicked, this,
                [this, &io, &byte, shown, boxes] { plainRead(io, byte, shown, boxes); });
        // Write sends the group's current byte alone as a raw frame, whether or not Auto Write is
        // on.
        connect(write, &QPushButton::clicked, this, [this, &io, &byte] { WriteOneByte(io, byte); });
        // plainRead tells the two groups apart by comparing its boxes with chb8550Data, so this
        // pointer must be stored for the masks to be chosen right.
        if (is8550) {
            edt8550Data = shown;
            chb8550Data = boxes;
            chb8550AutoWrite = autoWrite;
        } else {
            edt9559Data = shown;
            chbPCA9559 = boxes;
            chb9559AutoWrite = autoWrite;
        }
        layout->addWidget(group, 0, g);
    }

    // PCA9561: four EEPROM bytes, the mode and the mux input.
    auto* g9561 = namedGroup("grbPCA9561", "PCA9561", this);
    auto* grid61 = new QGridLayout(g9561);
    cmbPCA9561Address = addressList("cmbPCA9561Address", g9561, PCA9561Address, this);
    grid61->addWidget(new QLabel(QStringLiteral("I²C Address"), g9561), 0, 0);
    grid61->addWidget(cmbPCA9561Address, 0, 1);
    // One row per EEPROM byte of the chip's table; n is both the row's sub-address and its index
    // in edtEE.
    for (int n = 0; n < chip9561->eepromBytes(); ++n) {
        auto* field = eepromField(QStringLiteral("edtEE%1").arg(n), g9561);
        edtEE[static_cast<std::size_t>(n)] = field;
        auto* write = namedButton(QStringLiteral("btnEEPROM%1").arg(n).toUtf8().constData(),
                                  "Write", nullptr, g9561);
        auto* read = namedButton(QStringLiteral("btnReadEEPROM%1").arg(n).toUtf8().constData(),
                                 "Read", nullptr, g9561);
        const auto reg = static_cast<std::uint8_t>(n);
        connect(write, &QPushButton::clicked, this,
                [this, reg, field] { writeField(pca9561_, reg, field); });
        connect(read, &QPushButton::clicked, this,
                [this, reg, field] { readField(pca9561_, reg, field); });
        grid61->addWidget(new QLabel(QStringLiteral("EEPROM Byte %1").arg(n), g9561), n + 1, 0);
        grid61->addWidget(field, n + 1, 1);
        grid61->addWidget(write, n + 1, 2);
        grid61->addWidget(read, n + 1, 3);
    }
    // The items are in the same order as PCA9561Modes, which turns the chosen item into the mode
    // byte to send.
    cmbSpecial =
        namedList("cmbSpecial",
                  {"MUX_IN or non-volatile Register 0", "MUX_IN or non-volatile Register 1",
                   "MUX_IN or non-volatile Register 2", "MUX_IN or non-volatile Register 3",
                   "MUX_SELECT overridden.  MUX_IN", "MUX_SELECT overridden. Register 0",
                   "MUX_SELECT overridden. Register 1", "MUX_SELECT overridden. Register 2",
                   "MUX_SELECT overridden. Register 3"},
                  nullptr, g9561);
    cmbSpecial->setCurrentIndex(0);
    auto* modeWrite61 = namedButton("btnPCA9561Write", "Write", nullptr, g9561);
    // The mode goes out as a single raw byte with no sub-address. An item of -1 (nothing selected)
    // sends nothing.
    connect(modeWrite61, &QPushButton::clicked, this, [this] {
        const int item = cmbSpecial->currentIndex();
        if (item >= 0)
            WriteOneByte(pca9561_.io(), pca8550::PCA9561Modes[static_cast<std::size_t>(item)]);
    });
    grid61->addWidget(cmbSpecial, 5, 0, 1, 2);
    grid61->addWidget(new QLabel(QStringLiteral("is sourced to MUX_OUT"), g9561), 5, 2);
    grid61->addWidget(modeWrite61, 5, 3);
    // Shows the MUX_IN register as last read by readMux.
    edtMuxIn = new MatrixDisplay(QStringLiteral("edtMuxIn"), g9561);
    auto* mux61 = namedButton("btnMuxIn", "Read Mux", nullptr, g9561);
    connect(mux61, &QPushButton::clicked, this, [this] { readMux(pca9561_, edtMuxIn); });
    grid61->addWidget(new QLabel(QStringLiteral("Mux In"), g9561), 6, 0);
    grid61->addWidget(edtMuxIn, 6, 1);
    grid61->addWidget(mux61, 6, 2);
    grid61->setRowStretch(7, 1);
    layout->addWidget(g9561, 1, 0);

    // PCA9560: two EEPROM bytes, the mode, the mux input, Read All and Write All.
    auto* g9560 = namedGroup("grbPCA9560", "PCA9560", this);
    auto* grid60 = new QGridLayout(g9560);
    cmbPCA9560Address = addressList("cmbPCA9560Address", g9560, PCA9560Address, this);
    grid60->addWidget(new QLabel(QStringLiteral("I²C Address"), g9560), 0, 0);
    grid60->addWidget(cmbPCA9560Address, 0, 1);
    edt9560EE0 = eepromField(QStringLiteral("edt9560EE0"), g9560);
    edt9560EE1 = eepromField(QStringLiteral("edt9560EE1"), g9560);
    for (int n = 0; n < chip9560->eepromBytes(); ++n) {
        // The PCA9560 has two named fields, so the loop picks between them by n instead of using
        // an array.
        HexByteEdit* field = n == 0 ? edt9560EE0 : edt9560EE1;
        const auto reg = static_cast<std::uint8_t>(n);
        auto* read =
            namedButton(QStringLiteral("btn9560REE%1").arg(n).toUtf8().constData(),
                        QStringLiteral("Read EE%1").arg(n).toUtf8().constData(), nullptr, g9560);
        auto* write =
            namedButton(QStringLiteral("btn9560WEE%1").arg(n).toUtf8().constData(),
                        QStringLiteral("Write EE%1").arg(n).toUtf8().constData(), nullptr, g9560);
        connect(read, &QPushButton::clicked, this,
                [this, reg, field] { readField(pca9560_, reg, field); });
        connect(write, &QPushButton::clicked, this,
                [this, reg, field] { writeField(pca9560_, reg, field); });
        grid60->addWidget(new QLabel(QStringLiteral("EEPROM Byte %1").arg(n), g9560), n + 1, 0);
        grid60->addWidget(field, n + 1, 1);
        grid60->addWidget(write, n + 1, 2);
        grid60->addWidget(read, n + 1, 3);
    }
    cmbPCa9560Special = namedList("cmbPCa9560Special",
                                  {"MUX_OUT from EEPROM 0", "MUX_OUT from EEPROM 1",
                                   "MUX_OUT from MUX_IN", "MUX_OUT from MUX_SELECT"},
                                  nullptr, g9560);
    cmbPCa9560Special->setCurrentIndex(0);
    auto* modeWrite60 = namedButton("btnPCA9560Write", "Write", nullptr, g9560);
    connect(modeWrite60, &QPushButton::clicked, this, [this] {
        const int item = cmbPCa9560Special->currentIndex();
        if (item >= 0)
            WriteOneByte(pca9560_.io(), pca8550::PCA9560Modes[static_cast<std::size_t>(item)]);
    });
    grid60->addWidget(cmbPCa9560Special, 3, 0, 1, 3);
    grid60->addWidget(modeWrite60, 3, 3);
    edtPCA9560 = new MatrixDisplay(QStringLiteral("edtPCA9560"), g9560);
    auto* mux60 = namedButton("btnPCA9560Mux", "Read Mux", nullptr, g9560);
    // Same path as the PCA9561 group: reads MUX_IN through the chip's RegisterDevice.
    connect(mux60, &QPushButton::clicked, this, [this] { readMux(pca9560_, edtPCA9560); });
    grid60->addWidget(new QLabel(QStringLiteral("Mux In"), g9560), 4, 0);
    grid60->addWidget(edtPCA9560, 4, 1);
    grid60->addWidget(mux60, 4, 2);
    auto* readAll = namedButton("btnReadPCA9560", "Read All", nullptr, g9560);
    auto* writeAll = namedButton("btnWritePCA9560", "Write All", nullptr, g9560);
    // Unlike the per-byte buttons, these move both EEPROM bytes together; see btnReadPCA9560Click.
    connect(readAll, &QPushButton::clicked, this, &TfrmPCA8550::btnReadPCA9560Click);
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCA8550::btnWritePCA9560Click);
    grid60->addWidget(readAll, 5, 2);
    grid60->addWidget(writeAll, 5, 3);
    grid60->setRowStretch(6, 1);
    layout->addWidget(g9560, 1, 1);
    // Stretching the empty row and column below and to the right of the groups keeps the four
    // groups packed in the top-left corner when the window grows.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
}

// Linear search of groupChips by name; a model without a group gets empty rows.
RegisterRows TfrmPCA8550::registerMapOf(std::string_view model) const {
    for (const NonVolatileChipRow* chip : groupChips)
        if (chip->name == model)
            return chip->registers;
    return {};
}

// Only the PCA9560 and PCA9561 groups have a RegisterDevice. The PCA8550 and PCA9559 go through
// raw frames, so they, like unknown models, get null.
const RegisterDevice* TfrmPCA8550::device(std::string_view model) const {
    if (model == chip9560->name)
        return &pca9560_;
    if (model == chip9561->name)
        return &pca9561_;
    return nullptr;
}

TAdapterStatus TfrmPCA8550::WriteByte(RegisterDevice& chip, std::uint8_t SubAddress,
                                      std::uint8_t DataByte) {
    return chip.write(SubAddress, DataByte);
}

TAdapterStatus TfrmPCA8550::ReadByte(RegisterDevice& chip, std::uint8_t SubAddress) {
    return chip.read(SubAddress);
}

// Sends the byte as the whole frame, with no sub-address. This carries both the data bytes of the
// first two groups and the mode bytes.
TAdapterStatus TfrmPCA8550::WriteOneByte(RegisterIo& io, std::uint8_t CommandByte) {
    const std::uint8_t bytes[] = {CommandByte};
    return io.writeRaw(bytes, Substitute);
}

// Bits outside the chip's data mask are dropped before the boxes are set, so no box shows a bit
// the chip does not hold.
void TfrmPCA8550::Set8550CheckBoxes(std::uint8_t Data) {
    chb8550Data->setValue(Data & chip8550->dataMask);
}

void TfrmPCA8550::Set9559CheckBoxes(std::uint8_t Data) {
    chbPCA9559->setValue(Data & chip9559->dataMask);
}

// Example: a byte of 0x05 with mask 0x02 checked becomes 0x07, and unchecking mask 0x04 then gives
// 0x03. With Auto Write off, only the global byte and the label change; the Write button sends the
// byte later.
void TfrmPCA8550::dataBitClick(RegisterIo& io, std::uint8_t& byte, QLabel* shown,
                               AutoWriteBox* autoWrite, std::uint32_t mask, bool checked) {
    byte = static_cast<std::uint8_t>(checked ? (byte | mask) : (byte & ~mask));
    shown->setText(hexByte(byte));
    if (autoWrite->isOn())
        WriteOneByte(io, byte);
}

void TfrmPCA8550::plainRead(RegisterIo& io, std::uint8_t& byte, QLabel* shown, BitBoxGroup* boxes) {
    // Status display is held back until the boxes are updated; io.show below reports the status
    // once, whether or not the read succeeded.
    const TAdapterStatus status = io.readRaw(1, ReplyBuffer, Substitute, RegisterIo::Show::No);
    if (status == Status::Success) {
        // The data byte is taken from index 1 of the reply buffer.
        const std::uint8_t value = ReplyBuffer[1];
        if (boxes == chb8550Data)
            Set8550CheckBoxes(value);
        else
            Set9559CheckBoxes(value);
        shown->setText(hexByte(value));
        // The byte read becomes the group's data: the next click or Write starts from it.
        byte = value;
    }
    io.show(status);
}

// A field that does not convert sends nothing.
void TfrmPCA8550::writeField(RegisterDevice& chip, std::uint8_t reg, HexByteEdit* field) {
    if (const auto value = field->value())
        WriteByte(chip, reg, static_cast<std::uint8_t>(*value));
}

// The field changes only on success and takes the value the RegisterDevice now holds for reg; on
// failure the old text stays.
void TfrmPCA8550::readField(RegisterDevice& chip, std::uint8_t reg, HexByteEdit* field) {
    if (ReadByte(chip, reg) == Status::Success)
        field->setTextDetached(hexByte(chip.value(reg)));
}

void TfrmPCA8550::readMux(RegisterDevice& chip, MatrixDisplay* display) {
    // The sub-address is looked up by name in the chip's own map, so the same routine serves both
    // chips.
    const auto reg = static_cast<std::uint8_t>(registerAddress(chip.map().registers, "MUX_IN"));
    if (ReadByte(chip, reg) == Status::Success)
        display->setText(hexByte(chip.value(reg)));
}

// Read All and Write All move the EEPROM bytes, one frame from register 0.
void TfrmPCA8550::btnReadPCA9560Click() {
    // The range runs from register 0 to the last EEPROM byte, for example 0 to 1 for two bytes. On
    // failure both fields keep their text.
    const auto last = static_cast<std::uint8_t>(chip9560->eepromBytes() - 1);
    if (pca9560_.readRange(0x00, last) == Status::Success) {
        edt9560EE0->setTextDetached(hexByte(pca9560_.value(0x00)));
        edt9560EE1->setTextDetached(hexByte(pca9560_.value(0x01)));
    }
}

void TfrmPCA8550::btnWritePCA9560Click() {
    // Both fields must convert before anything changes. If either fails, the RegisterDevice's held
    // values stay as they were and nothing is sent.
    const auto e0 = edt9560EE0->value();
    if (!e0)
        return;
    const auto e1 = edt9560EE1->value();
    if (!e1)
        return;
    // The values are staged in the RegisterDevice first, and writeAll then sends what it holds.
    pca9560_.setValue(0x00, *e0);
    pca9560_.setValue(0x01, *e1);
    pca9560_.writeAll();
}

} // namespace kelmora
