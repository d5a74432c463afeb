/*
 * A tabbed window for the PCA9505 / PCA9506 / PCA9698 40-bit expanders. It has five kinds of bank
 * register, each with one hex field per bank (only the current bank page's shown), eight shared
 * bit boxes and Read / Write buttons. The configuration page shows OUTCONF, ALLBNK and MODE as one
 * choice list per bit, with the register's value kept in a label's "Tag" property. Fields, boxes
 * and lists update one another and write when Auto Write is on. Every transfer first records its
 * bytes through hold() in the device picked by the address list's contents, and Read All / Write
 * All run as chains.
 */
#include "panels/expanders/PCA9698.h"

#include "devices/TransferChain.h"
#include "link/Frames.h"
#include "panels/expanders/DeviceIdGroup.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace kelmora {

QPointer<TfrmPCA9698> frmPCA9698;

namespace PCA9698 {
// The address that register transfers and the Device ID read go to. It is set to 0x42 by each new
// window and changed by the address list, and is shared by every window of this class.
std::uint8_t DeviceAddress = 0;
// 20h to 5Eh, A0h to CEh and E0h to EEh in steps of 2.
constexpr std::array<const char*, 64> Addresses{
    "0x20", "0x22", "0x24", "0x26", "0x28", "0x2A", "0x2C", "0x2E", "0x30", "0x32", "0x34",
    "0x36", "0x38", "0x3A", "0x3C", "0x3E", "0x40", "0x42", "0x44", "0x46", "0x48", "0x4A",
    "0x4C", "0x4E", "0x50", "0x52", "0x54", "0x56", "0x58", "0x5A", "0x5C", "0x5E", "0xA0",
    "0xA2", "0xA4", "0xA6", "0xA8", "0xAA", "0xAC", "0xAE", "0xB0", "0xB2", "0xB4", "0xB6",
    "0xB8", "0xBA", "0xBC", "0xBE", "0xC0", "0xC2", "0xC4", "0xC6", "0xC8", "0xCA", "0xCC",
    "0xCE", "0xE0", "0xE2", "0xE4", "0xE6", "0xE8", "0xEA", "0xEC", "0xEE"};
// When the address list holds exactly these entries, registerMap() and device() switch to the
// PCA9505 map and device.
constexpr std::array<const char*, 8> PCA9505Addresses{"0x40", "0x42", "0x44", "0x46",
                                                      "0x48", "0x4A", "0x4C", "0x4E"};
} // namespace PCA9698

namespace {
constexpr TAdapterStatus Substitute = Status::HardwareNotDetected;
// ORed into a register number for multi-byte transfers; hold() strips it again before recording.
constexpr std::uint8_t AutoIncrement = 0x80;
constexpr std::uint8_t AlertResponseAddress = 0x19;
// Write All reads the answer to each five-bank write as one byte, the adapter's status; every
// write of a single register reads its answer as two.
constexpr std::size_t BankBlockWriteAsked = 1;
// Tab indices follow the tab list: 0 Device Configuration, 1 to 5 banks 0 to 4, 6 Device ID, 7
// Alert Response.
constexpr int Banks = fortybit::Banks;
constexpr int DeviceConfigurationTab = 0;
constexpr int DeviceIdTab = 6;
constexpr int AlertTab = 7;

// One entry per register kind, indexed by kind number; Input is entry 0.
struct KindLook {
    const char* prefix; // box captions
    const char* field;  // field names: prefix and bank
    const char* title;  // group title, "%1" the bank
    const char* legend;
};
constexpr KindLook kinds[TfrmPCA9698::KindCount] = {
    {"IP", "edtIP", "Input Port %1", "Checked=high Uncheck=low"},
    {"OP", "edtOP", "Output Port %1", "Checked=high Uncheck=low"},
    {"PI", "edtPOL", "Polarity Port %1", "Checked=inverted Uncheck=normal"},
    {"IOC", "edtConfig", "Configuration %1", "Checked=input Uncheck=output"},
    {"MSK", "edtMSK", "Mask Interrupts %1", "Checked=masked Uncheck=unmasked"},
};
// The input fields open with this text; the others at their registers' power-on values.
constexpr const char* InputStart = "00";

// The register of bank `b` of `kind` in the PCA9698's map (the banks are the same on the PCA9505
// and PCA9506).
const RegisterDef& bankRegister(int kind, int b) {
    // fortybit::bankRegisters names the register of each kind and bank; the name is looked up in
    // the PCA9698 map for its definition.
    return pca9698Map[std::size_t(registerIndex(pca9698Map, fortybit::bankRegisters[kind][b]))];
}
// Bank 0's register of `kind`: the Read and Write buttons' Tag.
std::uint8_t bankBase(int kind) {
    // Bank 0's address is also the start of the auto-increment block that Read All and Write All
    // transfer over all five banks.
    return bankRegister(kind, 0).address;
}
// Input fields start at "00"; the others start at the map's reset value as two hex digits.
QString startText(int kind, int b) {
    return kind == TfrmPCA9698::Input ? QString::fromUtf8(InputStart)
                                      : hexByte(bankRegister(kind, b).reset);
}

// One choice list for one bit of a device register; item index 0 means the bit is clear, index 1
// that it is set.
struct ChoiceLook {
    const char* name;
    std::uint8_t bit;
    const char* item0;
    const char* item1;
};
constexpr ChoiceLook outconfChoices[] = {
    {"OUT001", 0, "IO0_0 and IO0_1 are open-drain", "IO0_0 and IO0_1 are totem-pole"},
    {"OUT023", 1, "IO0_2 and IO0_3 are open-drain", "IO0_2 and IO0_3 are totem-pole"},
    {"OUT045", 2, "IO0_4 and IO0_5 are open-drain", "IO0_4 and IO0_5 are totem-pole"},
    {"OUT067", 3, "IO0_6 and IO0_7 are open-drain", "IO0_6 and IO0_7 are totem-pole"},
    {"OUT1", 4, "BANK1 : open-drain", "BANK1 : totem-pole"},
    {"OUT2", 5, "BANK2 : open-drain", "BANK2 : totem-pole"},
    {"OUT3", 6, "BANK3 : open-drain", "BANK3 : totem-pole"},
    {"OUT4", 7, "BANK4 : open-drain", "BANK4 : totem-pole"},
};
constexpr ChoiceLook modeChoices[] = {
    {"cmbOEPOL", 0, "OE pin is active LOW", "OE pin is active HIGH"},
    {"cmbOCH", 1, "Change on STOP command", "Change on ACK"},
    {"cmbIOAC", 3, "Does not respond to 'All Call\u2019", "Responds to 'All Call'"},
    {"cmbSMBA", 4, "No response to Alert Response", "Response to an Alert Response"},
};
// ALLBNK's top bit, shown in cmbBSEL; it also changes the wording of the five bank choices.
constexpr std::uint8_t BselBit = 7;
// The PCA9698's registers after the banks, by their names in its map.
constexpr const char* deviceNames[] = {"OUTCONF", "ALLBNK", "MODE"};
// Compilation fails if a name is missing from the map, so deviceRegister's lookups always find
// their register.
static_assert(std::ranges::all_of(deviceNames,
                                  [](const char* name) { return hasRegister(pca9698Map, name); }));
const RegisterDef& deviceRegister(int device) {
    return pca9698Map[std::size_t(registerIndex(pca9698Map, deviceNames[device]))];
}

// Whether `list` holds exactly the addresses `items`.
bool holdsAddresses(const QComboBox& list, std::span<const char* const> items) {
    // Counts are compared first, so the loop never indexes past `items`; texts must match in order
    // as well.
    if (list.count() != int(items.size()))
        return false;
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i) != QLatin1String(items[std::size_t(i)]))
            return false;
    return true;
}

// The two items of bank b's ALLBNK choice for a BSEL value.
std::array<QString, 2> bankItems(int bank, bool bsel) {
    // With BSEL 1, item 0 keeps the actual value and item 1 programs 1s; with BSEL 0, item 0
    // programs 0 and item 1 keeps the actual value. For bank 2 with BSEL 0, item 0 reads "0: all
    // IOs configured as output in Bank 2 are programmed with 0".
    const QString what =
        QStringLiteral("all IOs configured as output in Bank %1 are programmed with ").arg(bank);
    if (bsel)
        return {QStringLiteral("0: ") + what + QStringLiteral("actual value"),
                QStringLiteral("1: ") + what + QStringLiteral("1s")};
    return {QStringLiteral("0: ") + what + QStringLiteral("0"),
            QStringLiteral("1: ") + what + QStringLiteral("actual value")};
}

QComboBox* choiceList(const QString& name, const QString& item0, const QString& item1,
                      QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItem(item0);
    list->addItem(item1);
    return list;
}
} // namespace

// The lambda calls address() at each transfer, so io_ always uses the current DeviceAddress rather
// than the one at construction.
TfrmPCA9698::TfrmPCA9698(MainFrame* frame)
    : DeviceWindow(frame, {.openMaximized = true}),
      io_(frame->registerIo([this] { return address(); })) {
    // Matches the list's first selection below, index 17, so the shared address and the list agree
    // on open.
    PCA9698::DeviceAddress = 0x42;
    setCaption(QStringLiteral("PCA9505 / PCA9506 / PCA9698 40-bit IO Expander"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    AdvTabSet = new QTabBar(this);
    AdvTabSet->setObjectName(QStringLiteral("AdvTabSet"));
    for (const char* tab : {"Device Configuration", "Bank 0", "Bank 1", "Bank 2", "Bank 3",
                            "Bank 4", "Device ID", "Alert Response"})
        AdvTabSet->addTab(QString::fromUtf8(tab));
    layout->addWidget(AdvTabSet);
    auto* body = new QHBoxLayout;
    auto* pages = new QVBoxLayout;
    body->addLayout(pages, 1);
    layout->addLayout(body, 1);

    // The bank groups: one field a bank in the same place, eight boxes, Read and Write.
    for (int kind = 0; kind < KindCount; ++kind) {
        const KindLook& look = kinds[kind];
        auto* group = new QGroupBox(QString::fromUtf8(look.title).arg(0), this);
        group->setObjectName(QStringLiteral("grb") + QString::fromUtf8(look.field).mid(3));
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(4, 2, 4, 2);
        for (int b = 0; b < Banks; ++b) {
            // All five fields of a kind share grid cell (0, 0); only the current bank's field is
            // visible, which gives one field in one place per bank page.
            auto* field = new HexByteEdit(group, 2, HexByteEdit::Completion::None);
            field->setObjectName(QString::fromUtf8(look.field) + QString::number(b));
            field->setFixedWidth(44);
            field->setTextDetached(startText(kind, b));
            // Input fields are read-only and get no change or exit handling, so they change only
            // through reads.
            if (kind == Input)
                field->setReadOnly(true);
            grid->addWidget(field, 0, 0);
            field->setVisible(b == 0);
            fields[std::size_t(kind)][std::size_t(b)] = field;
            if (kind != Input) {
                // textEdited fires only on user edits, not on text set by code, so reads and bit
                // clicks do not re-enter here.
                connect(field, &QLineEdit::textEdited, this,
                        [this, kind, b] { fieldChange(kind, b); });
                new FieldExitWatcher(field, [this, kind, b] { fieldExit(kind, b); });
            }
        }
        QString legend;
        // Builds the box legend from the top bit down, e.g. "IP7 IP6 ... IP0" once trimmed.
        for (int bit = 7; bit >= 0; --bit)
            legend += QString::fromUtf8(look.prefix) + QString::number(bit) + QLatin1Char(' ');
        const QByteArray words = legend.trimmed().toUtf8();
        const QByteArray pattern = QByteArray("chb") + look.prefix + "%1";
        auto* bits = new BitBoxGroup({.namePattern = pattern.constData(),
                                      .checkedCaption = nullptr,
                                      .uncheckedCaption = nullptr,
                                      .legend = words.constData(),
                                      .readOnly = kind == Input},
                                     group);
        // The boxes start on bank 0's value; text that does not parse shows as 0.
        bits->setValue(parseHex(startText(kind, 0)).value_or(0));
        boxes[std::size_t(kind)] = bits;
        connect(bits, &BitBoxGroup::bitClicked, this,
                [this, kind](std::uint32_t mask, bool checked) { bitClick(kind, mask, checked); });
        grid->addWidget(bits, 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(look.legend), group), 1, 1);
        grid->setColumnStretch(2, 1);
        const QString suffix = QString::fromUtf8(look.field).mid(3);
        auto* read = namedButton(("btnRead" + suffix).toUtf8().constData(), "Read", nullptr, group);
        // The Tag of both buttons is bank 0's register address, whatever bank is shown.
        read->setProperty("Tag", bankBase(kind));
        connect(read, &QPushButton::clicked, this, [this, kind] { readRegister(kind); });
        grid->addWidget(read, 0, 3);
        if (kind != Input) {
            auto* write =
                namedButton(("btnWrite" + suffix).toUtf8().constData(), "Write", nullptr, group);
            write->setProperty("Tag", bankBase(kind));
            connect(write, &QPushButton::clicked, this, [this, kind] { writeRegister(kind); });
            grid->addWidget(write, 1, 3);
        }
        kindGroups_[std::size_t(kind)] = group;
        pages->addWidget(group);
    }
    // Lines up the boxes of all five groups in the same columns.
    std::vector<BitBoxGroup*> all(boxes.begin(), boxes.end());
    BitBoxGroup::alignColumns(all);

    // The device registers: a choice a bit, the value in the label's Tag.
    auto deviceGroup = [&](int device, const char* write) {
        auto* group = namedGroup((QByteArray("grb") + deviceNames[device]).constData(),
                                 deviceNames[device], this);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(4, 2, 4, 2);
        auto* label = new QLabel(group);
        label->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(deviceNames[device]));
        deviceLabels_[std::size_t(device)] = label;
        auto* read = namedButton((QByteArray("btnRead") + deviceNames[device]).constData(), "Read",
                                 nullptr, group);
        auto* writeButton = namedButton(write, "Write", nullptr, group);
        connect(read, &QPushButton::clicked, this, [this, device] { readDevice(device); });
        connect(writeButton, &QPushButton::clicked, this,
                [this, device] { writeDevice(device, RegisterIo::Show::Yes); });
        deviceGroups_[std::size_t(device)] = group;
        pages->addWidget(group);
        return std::tuple{group, grid, label, read, writeButton};
    };
    // Records the list with its bit in choices_[device]; choiceChange and showDevice walk the
    // lists in the order they are added here.
    auto addChoice = [&](int device, QComboBox* list, std::uint8_t bit, QGridLayout* grid, int row,
                         int column) {
        choices_[std::size_t(device)].push_back({list, bit});
        list->setProperty("Tag", bit);
        // activated fires only on a user's choice, not on setCurrentIndex, so showDevice's updates
        // do not write.
        connect(list, &QComboBox::activated, this, [this, device] { choiceChange(device); });
        grid->addWidget(list, row, column);
    };
    {
        auto [group, grid, label, read, write] = deviceGroup(OutConf, "btnWriteOUTCONF");
        for (std::size_t i = 0; i < std::size(outconfChoices); ++i) {
            const ChoiceLook& c = outconfChoices[i];
            addChoice(OutConf,
                      choiceList(QString::fromUtf8(c.name), QString::fromUtf8(c.item0),
                                 QString::fromUtf8(c.item1), group),
                      c.bit, grid, int(i % 4), int(i / 4));
        }
        grid->addWidget(label, 0, 2);
        grid->addWidget(read, 1, 2);
        grid->addWidget(write, 2, 2);
    }
    {
        auto [group, grid, label, read, write] = deviceGroup(AllBnk, "btnWriteALLBNK");
        for (int b = 0; b < Banks; ++b) {
            // The bank items start with the BSEL 1 wording; showDevice below relabels them from
            // ALLBNK's reset value.
            const auto items = bankItems(b, true);
            addChoice(AllBnk, choiceList(QStringLiteral("B%1").arg(b), items[0], items[1], group),
                      std::uint8_t(b), grid, b, 0);
        }
        cmbBSEL =
            choiceList(QStringLiteral("cmbBSEL"), QStringLiteral("0"), QStringLiteral("1"), group);
        auto* bselRow = new QHBoxLayout;
        bselRow->addWidget(new QLabel(QStringLiteral("BSEL"), group));
        grid->addLayout(bselRow, 5, 0);
        // BSEL is added as one more ALLBNK choice, for bit 7, so it is set and read like the bank
        // bits; relabelBanks skips it.
        addChoice(AllBnk, cmbBSEL, BselBit, grid, 5, 1);
        grid->addWidget(label, 0, 2);
        grid->addWidget(read, 1, 2);
        grid->addWidget(write, 2, 2);
    }
    {
        auto [group, grid, label, read, write] = deviceGroup(Mode, "btnWriteMode");
        for (std::size_t i = 0; i < std::size(modeChoices); ++i) {
            const ChoiceLook& c = modeChoices[i];
            addChoice(Mode,
                      choiceList(QString::fromUtf8(c.name), QString::fromUtf8(c.item0),
                                 QString::fromUtf8(c.item1), group),
                      c.bit, grid, int(i), 0);
        }
        grid->addWidget(label, 0, 1);
        grid->addWidget(read, 1, 1);
        grid->addWidget(write, 2, 1);
    }
    // Must follow all addChoice calls: it sets each label's Tag and every list from the register's
    // reset value.
    for (int device = 0; device < DeviceCount; ++device)
        showDevice(device, std::uint8_t(deviceRegister(device).reset));

    // Device ID and alert response.
    grbDeviceID = new DeviceIdGroup(
        io_, [] { return std::optional<std::uint8_t>(writeAddress(PCA9698::DeviceAddress)); },
        this);
    pages->addWidget(grbDeviceID);
    grbAlert_ = namedGroup("grbAlertResponse", "Alert Response Address", this);
    auto* alert = new QHBoxLayout(grbAlert_);
    alert->addWidget(new QLabel(QStringLiteral("19"), grbAlert_));
    lblAlertResponse = new QLabel(QStringLiteral("??"), grbAlert_);
    lblAlertResponse->setObjectName(QStringLiteral("lblAlertResponse"));
    alert->addWidget(lblAlertResponse);
    auto* send = namedButton("btnSMBalert", "Send", nullptr, grbAlert_);
    connect(send, &QPushButton::clicked, this, &TfrmPCA9698::btnSMBalertClick);
    alert->addWidget(send);
    alert->addStretch(1);
    pages->addWidget(grbAlert_);
    pages->addStretch(1);

    // The address panel.
    addressPanel_ = namedGroup("pnlAddress", "Device Address", this);
    auto* side = new QVBoxLayout(addressPanel_);
    cmbAddress = new AddressSelector(addressPanel_, PCA9698::Addresses);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    // Index 17 of Addresses is 0x20 + 2 x 17 = 0x42.
    cmbAddress->select(17); // "0x42"
    connect(cmbAddress, &AddressSelector::addressChosen, this,
            [](std::uint8_t value, int) { PCA9698::DeviceAddress = value; });
    side->addWidget(cmbAddress);
    btnAutoWrite = new AutoWriteBox(addressPanel_);
    btnAutoWrite->setObjectName(QStringLiteral("btnAutoWrite"));
    side->addWidget(btnAutoWrite);
    auto* writeAll = namedButton("btnWriteAll", "Write All", nullptr, addressPanel_);
    auto* readAll = namedButton("btnReadAll", "Read All", nullptr, addressPanel_);
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCA9698::btnWriteAllClick);
    connect(readAll, &QPushButton::clicked, this, &TfrmPCA9698::btnReadAllClick);
    side->addWidget(writeAll);
    side->addWidget(readAll);
    body->addWidget(addressPanel_, 0, Qt::AlignTop);

    connect(AdvTabSet, &QTabBar::currentChanged, this, &TfrmPCA9698::AdvTabSetChange);
    // The handler is called once so the window opens with only the Device Configuration page's
    // groups shown.
    AdvTabSetChange(DeviceConfigurationTab);
}

// The choice rests on the list's contents alone: exactly the eight PCA9505 entries give its map,
// anything else gives the PCA9698's.
RegisterRows TfrmPCA9698::registerMap() const {
    if (holdsAddresses(*cmbAddress, PCA9698::PCA9505Addresses))
        return pca9505Map;
    return pca9698Map;
}

const RegisterDevice& TfrmPCA9698::device() const {
    return holdsPca9505() ? pca9505_ : pca9698_;
}

// Compares the maps' data pointers, which tells the two tables apart without comparing their
// contents.
bool TfrmPCA9698::holdsPca9505() const {
    return registerMap().data() == pca9505Map.data();
}

// Strips the auto-increment bit so a block transfer records at its first register, e.g. 0x88
// becomes 0x08.
void TfrmPCA9698::hold(std::uint8_t reg, std::span<const std::uint8_t> bytes) {
    (holdsPca9505() ? pca9505_ : pca9698_)
        .holdRun(static_cast<std::uint8_t>(reg & ~AutoIncrement), bytes);
}

std::optional<std::uint8_t> TfrmPCA9698::address() {
    return writeAddress(PCA9698::DeviceAddress);
}

void TfrmPCA9698::AdvTabSetChange(int tab) {
    // Held for the whole switch, since fieldChange below would otherwise write every kind's
    // register while Auto Write is on.
    const AutoWriteBox::Suspension suspended(*btnAutoWrite);
    // Tabs 1 to 5 are banks 0 to 4, e.g. tab 3 sets bank_ to 2.
    const bool bankPage = tab >= 1 && tab <= Banks;
    for (QGroupBox* group : kindGroups_)
        group->setVisible(bankPage);
    for (QGroupBox* group : deviceGroups_)
        group->setVisible(tab == DeviceConfigurationTab);
    grbDeviceID->setVisible(tab == DeviceIdTab);
    grbAlert_->setVisible(tab == AlertTab);
    // The address panel shows on the configuration and bank pages only.
    addressPanel_->setVisible(tab <= Banks);
    if (!bankPage)
        return;
    bank_ = tab - 1;
    for (int kind = 0; kind < KindCount; ++kind) {
        kindGroups_[std::size_t(kind)]->setTitle(QString::fromUtf8(kinds[kind].title).arg(bank_));
        for (int b = 0; b < Banks; ++b)
            fields[std::size_t(kind)][std::size_t(b)]->setVisible(b == bank_);
        // Brings the shared boxes up to the newly shown bank's field.
        fieldChange(kind, bank_);
    }
}

void TfrmPCA9698::fieldChange(int kind, int b) {
    HexByteEdit* field = fields[std::size_t(kind)][std::size_t(b)];
    // Only a complete two-digit value updates the boxes or writes; a single typed digit waits.
    if (field->text().size() != 2)
        return;
    const auto value = field->value();
    if (!value)
        return;
    boxes[std::size_t(kind)]->setValue(*value);
    if (kind != Input && btnAutoWrite->isOn())
        writeBank(kind, b, *value);
}

void TfrmPCA9698::fieldExit(int kind, int b) {
    HexByteEdit* field = fields[std::size_t(kind)][std::size_t(b)];
    // An empty field completes to "00". Valid text is rewritten as two hex digits, e.g. "A"
    // becomes "0A". Text that does not parse is left alone.
    QString text = QStringLiteral("00");
    if (!field->text().isEmpty()) {
        const auto value = field->value();
        if (!value)
            return;
        text = hexByte(*value);
    }
    // If the text is already complete, the field is left as it is and nothing is written.
    if (text == field->text())
        return;
    // The completed text runs the change handling, still attached while the field is left.
    field->setTextDetached(text);
    fieldChange(kind, b);
}

void TfrmPCA9698::bitClick(int kind, std::uint32_t mask, bool checked) {
    // A click changes the current bank's field. If that field does not parse, the click is
    // ignored; e.g. 0x0F with mask 0x80 checked gives 0x8F.
    HexByteEdit* field = fields[std::size_t(kind)][std::size_t(bank_)];
    const auto held = field->value();
    if (!held)
        return;
    const std::uint32_t value = checked ? (*held | mask) : (*held & ~mask);
    field->setTextDetached(hexByte(value));
    if (btnAutoWrite->isOn())
        writeBank(kind, bank_, value);
}

void TfrmPCA9698::readRegister(int kind) {
    const std::uint8_t reg = bankRegister(kind, bank_).address;
    // A failed read leaves the field and boxes as they were. On success the register byte is at
    // index 1 of the reply.
    if (io_.read(reg, 1, ReplyBuffer, Substitute) != Status::Success)
        return;
    hold(reg, std::span(ReplyBuffer).subspan(1, 1));
    fields[std::size_t(kind)][std::size_t(bank_)]->setTextDetached(hexByte(ReplyBuffer[1]));
    fieldChange(kind, bank_);
}

void TfrmPCA9698::writeRegister(int kind) {
    if (const auto value = fields[std::size_t(kind)][std::size_t(bank_)]->value())
        writeBank(kind, bank_, *value);
}

// Records the byte before the write is sent, then returns the write's status to Auto Write and
// Write All.
TAdapterStatus TfrmPCA9698::writeBank(int kind, int b, std::uint32_t value) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value)};
    hold(bankRegister(kind, b).address, bytes);
    return io_.write(bankRegister(kind, b).address, bytes, Substitute);
}

TAdapterStatus TfrmPCA9698::readBank(int kind, RegisterIo::Show show) {
    // One auto-increment read from bank 0's register fills all five banks: reply bytes 1 to 5 go
    // to banks 0 to 4.
    const auto reg = static_cast<std::uint8_t>(bankBase(kind) | AutoIncrement);
    const TAdapterStatus status = io_.read(reg, Banks, ReplyBuffer, Substitute, show);
    if (status != Status::Success)
        return status;
    hold(reg, std::span(ReplyBuffer).subspan(1, Banks));
    for (int b = 0; b < Banks; ++b)
        fields[std::size_t(kind)][std::size_t(b)]->setTextDetached(
            hexByte(ReplyBuffer[std::size_t(b) + 1]));
    // The boxes show the bank a bank page shows; on the other pages they follow when one is
    // next shown.
    const int tab = AdvTabSet->currentIndex();
    if (tab >= 1 && tab <= Banks)
        fieldChange(kind, bank_);
    return status;
}

void TfrmPCA9698::btnReadAllClick() {
    // Read All reads the five bank kinds, then OUTCONF, ALLBNK and MODE, in that order.
    std::vector<TransferStep> steps;
    for (int kind = 0; kind < KindCount; ++kind)
        steps.push_back([this, kind] { return readBank(kind, RegisterIo::Show::Yes); });
    for (int device = 0; device < DeviceCount; ++device)
        steps.push_back([this, device] { return readDevice(device); });
    runChain({ChainStop::AtFirstFailure, Substitute}, steps);
}

void TfrmPCA9698::btnWriteAllClick() {
    std::vector<TransferStep> steps;
    // Starts at Output, so the read-only input kind is never written.
    for (int kind = Output; kind < KindCount; ++kind)
        steps.push_back([this, kind]() -> std::optional<TAdapterStatus> {
            std::vector<std::uint8_t> bytes;
            for (HexByteEdit* field : fields[std::size_t(kind)]) {
                const auto value = field->value();
                // If any bank's field does not parse, the step returns no status and the kind is
                // not written.
                if (!value)
                    return std::nullopt;
                bytes.push_back(static_cast<std::uint8_t>(*value));
            }
            hold(bankBase(kind), bytes);
            // Each write shows no status of its own; the chain's result is shown once at the end.
            return io_.write(static_cast<std::uint8_t>(bankBase(kind) | AutoIncrement), bytes,
                             Substitute, RegisterIo::Show::No, BankBlockWriteAsked);
        });
    for (int device = 0; device < DeviceCount; ++device)
        steps.push_back([this, device] { return writeDevice(device, RegisterIo::Show::No); });
    // A status is shown only when the chain returns one.
    if (const auto status = runChain({ChainStop::AtFirstFailure, Substitute}, steps))
        io_.show(*status);
}

// Starts from the label's Tag, so bits with no list keep their value, and then sets or clears each
// listed bit from its list. E.g. MODE Tag 0x00 with cmbOCH at index 1 gives 0x02.
void TfrmPCA9698::choiceChange(int device) {
    QLabel* label = deviceLabels_[std::size_t(device)];
    auto value = static_cast<std::uint8_t>(label->property("Tag").toUInt());
    for (const Choice& choice : choices_[std::size_t(device)]) {
        const auto bit = static_cast<std::uint8_t>(1u << choice.bit);
        value = static_cast<std::uint8_t>(choice.list->currentIndex() == 1 ? (value | bit)
                                                                           : (value & ~bit));
    }
    label->setProperty("Tag", value);
    label->setText(QString::fromUtf8(deviceNames[device]) + QStringLiteral("=0x") + hexByte(value));
    // A changed BSEL changes the wording of the bank choices.
    if (device == AllBnk)
        relabelBanks();
    if (btnAutoWrite->isOn())
        writeDevice(device, RegisterIo::Show::Yes);
}

void TfrmPCA9698::showDevice(int device, std::uint8_t value) {
    QLabel* label = deviceLabels_[std::size_t(device)];
    label->setProperty("Tag", value);
    label->setText(QString::fromUtf8(deviceNames[device]) + QStringLiteral("=0x") + hexByte(value));
    for (const Choice& choice : choices_[std::size_t(device)]) {
        // Keeps the lists quiet while they are set from the value, so no change handling runs.
        const QSignalBlocker quiet(choice.list);
        // Each list takes its own bit, e.g. value 0x12 sets the lists for bits 1 and 4 to index 1.
        choice.list->setCurrentIndex((value >> choice.bit) & 1);
    }
    if (device == AllBnk)
        relabelBanks();
}

void TfrmPCA9698::relabelBanks() {
    const bool bsel = cmbBSEL->currentIndex() == 1;
    // For the bank lists, choice.bit is the bank number, which bankItems needs.
    for (const Choice& choice : choices_[AllBnk]) {
        if (choice.list == cmbBSEL)
            continue;
        const auto items = bankItems(choice.bit, bsel);
        choice.list->setItemText(0, items[0]);
        choice.list->setItemText(1, items[1]);
    }
}

// The status is returned for Read All's chain; the label and lists change only on success.
TAdapterStatus TfrmPCA9698::readDevice(int device) {
    const TAdapterStatus status =
        io_.read(deviceRegister(device).address, 1, ReplyBuffer, Substitute);
    if (status == Status::Success) {
        hold(deviceRegister(device).address, std::span(ReplyBuffer).subspan(1, 1));
        showDevice(device, ReplyBuffer[1]);
    }
    return status;
}

TAdapterStatus TfrmPCA9698::writeDevice(int device, RegisterIo::Show show) {
    const std::uint8_t bytes[] = {
        static_cast<std::uint8_t>(deviceLabels_[std::size_t(device)]->property("Tag").toUInt())};
    hold(deviceRegister(device).address, bytes);
    return io_.write(deviceRegister(device).address, bytes, Substitute, show);
}

void TfrmPCA9698::btnSMBalertClick() {
    const TAdapterStatus status =
        io_.readFrame(Frame::i2cRead(AlertResponseAddress, 1), 1, ReplyBuffer, Substitute);
    lblAlertResponse->setText(status == Status::Success ? hexByte(ReplyBuffer[1])
                                                        : QStringLiteral("??"));
}

} // namespace kelmora
