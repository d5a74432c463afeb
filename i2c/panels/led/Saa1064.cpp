/*
 * Drives a window for an SAA1064 LED driver with one control byte and four digit bytes. The
 * control byte holds four mode bits plus a three-bit brightness in bits 4 to 6, and each byte is
 * edited bit by bit through check boxes and shown as hex on a matrix display. The values live in
 * the namespace-level SAAControl and SAADigit: the handlers update them, refresh the displays,
 * then call changed(), which under Auto Write sends only the register just touched, reading it
 * back from its display's text. Write All sends all five bytes from register 0, and send() stores
 * each byte in device_ before io_ writes it to the address DeviceAddress holds at that moment. A
 * .mem file holds one record (address, control, digits); opening one applies it to the globals and
 * controls, and DataModified says whether anything changed since the last load or save.
 */
#include "panels/led/Saa1064.h"

#include "images/SafeFile.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/DigitDisplay.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

namespace kelmora {

namespace Saa1064 {
// Read by io_'s address callback at every transfer, so changing it redirects the next write or
// read; FormCreate replaces this start value with the first entry of Saa1064File::Addresses.
std::uint8_t DeviceAddress = 0x70;
// Bits 0 to 3 follow the four control boxes and bits 4 to 6 the brightness slider; edtControl
// shows it as hex.
std::uint8_t SAAControl = 0;
// Index 0 is digit 1; digit n is sent to register n.
std::array<std::uint8_t, 4> SAADigit{};
// The register SAAI2CDigit sends: 0 for the control byte, 1 to 4 for a digit.
int SelectedRegister = 0;
// Set by every edit and by an address change; cleared at start, after a successful save and after
// a file's record is applied.
bool DataModified = false;
} // namespace Saa1064

// A QPointer, so it reads as null once the window has been destroyed.
QPointer<TfrmSAA1064> frmSAA1064;

namespace {
using namespace Saa1064;

constexpr const char* Caption = "SAA1064 LED Driver";
constexpr const char* MemFilter = "Mem files (*.mem)|*.mem|All files (*.*)|*.*";
// Shown on the frame's message line when the file's signature does not match.
const QString InvalidFile = QStringLiteral("<FONT color=\"clBlack\"> Invalid Data File</FONT>");
const QString InvalidAddress =
    QStringLiteral("<FONT color=\"clBlack\"> Invalid address in datafile</FONT>");
// What the application shows for a file that ends before the bytes read.
const QString ReadBeyondEnd = QStringLiteral("Read beyond end of file");

// The array index is the control bit each box toggles.
constexpr struct {
    const char* name;
    const char* caption;
} controlBoxes[] = {
    {"chbControl0", "Dynamic mode"},
    {"chbControl1", "Digits 1 and 3 on"},
    {"chbControl2", "Digits 2 and 4 on"},
    {"chbControl3", "All segments on"},
};

// Records the state in the "Lit" property and paints the label as a round lamp: bright red when
// lit, dark red otherwise.
void showLamp(QLabel* lamp, bool lit) {
    lamp->setProperty("Lit", lit);
    lamp->setStyleSheet(lit ? QStringLiteral("background: #FF0000; border-radius: 8px;")
                            : QStringLiteral("background: #600000; border-radius: 8px;"));
}

// Appends to the display's existing style sheet rather than replacing it, so only the text colour
// changes.
void greenOnBlack(QWidget* display) {
    display->setStyleSheet(display->styleSheet() + QStringLiteral(" color: #00FF00;"));
}
} // namespace

TfrmSAA1064::TfrmSAA1064(MainFrame* frame, FileDialogSpec& openDialog, FileDialogSpec& saveDialog)
    : DeviceWindow(frame, Options{.openMaximized = true}),
      io_(frame->registerIo([] { return std::optional<std::uint8_t>(DeviceAddress); })),
      opnDialog_(openDialog), savMemory_(saveDialog) {
    setCaption(QString::fromLatin1(Caption));
    // build has to come before FormCreate, which selects an entry in cmbAddress and so needs the
    // widgets.
    build();
    buildMenu();
    FormCreate();
}

void TfrmSAA1064::FormCreate() {
    cmbAddress->select(0);
    DeviceAddress = Saa1064File::Addresses[0];
    // The registers at their power-on values.
    device_.reset();
    SAAControl = static_cast<std::uint8_t>(device_.value(0));
    for (std::size_t digit = 0; digit < SAADigit.size(); ++digit)
        SAADigit[digit] = static_cast<std::uint8_t>(device_.value(std::uint8_t(digit + 1)));
    SelectedRegister = 0;
    DataModified = false;
}

void TfrmSAA1064::FormActivate() {
    frame()->EnableMenus();
}

// ---- Layout ---------------------------------------------------------------------------------

void TfrmSAA1064::build() {
    // A top row of address, Auto Write and read/write groups, then the control group, then the
    // four digit groups.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* grbAddress = namedGroup("grbAddress", "Device Address", this);
    grbAddress->setToolTip(QString::fromUtf8("  I²C Address"));
    auto* addressRow = new QHBoxLayout(grbAddress);
    static constexpr const char* addressItems[] = {"0x70", "0x72", "0x74", "0x76"};
    cmbAddress = new AddressSelector(grbAddress, addressItems);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QStringLiteral("Select device address"));
    connect(cmbAddress, &AddressSelector::addressChosen, this,
            [this](std::uint8_t, int index) { cmbAddressChange(index); });
    addressRow->addWidget(cmbAddress);
    top->addWidget(grbAddress);

    auto* grbAuto = namedGroup("grbAuto", "Automatic Write", this);
    grbAuto->setToolTip(QStringLiteral("When enabled, changes will immediately sent"));
    auto* autoRow = new QHBoxLayout(grbAuto);
    chbEnabled = new AutoWriteBox(grbAuto, true);
    chbEnabled->setObjectName(QStringLiteral("chbEnabled"));
    chbEnabled->setToolTip(QStringLiteral("Send any changes immediately to device"));
    autoRow->addWidget(chbEnabled);
    top->addWidget(grbAuto);

    auto* grbWrite = namedGroup("grbWrite", "Read and Write", this);
    auto* writeRow = new QHBoxLayout(grbWrite);
    btnWrite = namedButton("btnWrite", "Write All", nullptr, grbWrite);
    auto* btnRead = namedButton("btnRead", "Read Status", nullptr, grbWrite);
    connect(btnWrite, &QPushButton::clicked, this, &TfrmSAA1064::btnWriteClick);
    connect(btnRead, &QPushButton::clicked, this, &TfrmSAA1064::btnReadClick);
    // A 16 by 16 label used as a lamp; it stays dark until Read Status gets a successful reply.
    ledStatus = new QLabel(grbWrite);
    ledStatus->setObjectName(QStringLiteral("ledStatus"));
    ledStatus->setFixedSize(16, 16);
    showLamp(ledStatus, false);
    writeRow->addWidget(btnWrite);
    writeRow->addWidget(btnRead);
    writeRow->addWidget(ledStatus);
    top->addWidget(grbWrite);
    top->addStretch();
    layout->addLayout(top);

    auto* grbControl = namedGroup("grbControl", "Control Register", this);
    auto* controlRow = new QHBoxLayout(grbControl);
    auto* boxes = new QVBoxLayout;
    for (int bit = 0; bit < 4; ++bit) {
        auto* box = new QCheckBox(QString::fromLatin1(controlBoxes[bit].caption), grbControl);
        box->setObjectName(QString::fromLatin1(controlBoxes[bit].name));
        box->setToolTip(QStringLiteral("Control register bit %1").arg(bit));
        box->setProperty("Tag", bit);
        // Connected to clicked, which Qt emits only on user action, so the setChecked calls in
        // apply never reach chbControlClick.
        connect(box, &QCheckBox::clicked, this, [this, bit] { chbControlClick(bit); });
        chbControl[static_cast<std::size_t>(bit)] = box;
        boxes->addWidget(box);
    }
    controlRow->addLayout(boxes);
    auto* bright = new QGridLayout;
    bright->addWidget(new QLabel(QStringLiteral("Brightness"), grbControl), 0, 0);
    trbBright = new QSlider(Qt::Horizontal, grbControl);
    trbBright->setObjectName(QStringLiteral("trbBright"));
    // Steps 0 to 7 fill SAAControl bits 4 to 6; each step shows 3 mA on ledCurrent, so step 7
    // shows 21.
    trbBright->setRange(0, 7);
    trbBright->setSingleStep(1);
    trbBright->setPageStep(1);
    trbBright->setTickPosition(QSlider::TicksBelow);
    trbBright->setFixedWidth(180);
    connect(trbBright, &QSlider::valueChanged, this, &TfrmSAA1064::trbBrightChange);
    bright->addWidget(trbBright, 1, 0);
    auto* lblCurrent = new QLabel(QStringLiteral("Current (mA)"), grbControl);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    ledCurrent = new DigitDisplay(QStringLiteral("ledCurrent"), 2, false, grbControl);
    ledCurrent->setStyleSheet(ledCurrent->styleSheet() + QStringLiteral(" color: #FFFF00;"));
    ledCurrent->setValue(0);
    bright->addWidget(lblCurrent, 0, 1, Qt::AlignCenter);
    bright->addWidget(ledCurrent, 1, 1, Qt::AlignCenter);
    edtControl = new MatrixDisplay(QStringLiteral("edtControl"), grbControl, QStringLiteral("00"));
    greenOnBlack(edtControl);
    bright->addWidget(new QLabel(QStringLiteral("Control"), grbControl), 0, 2, Qt::AlignCenter);
    bright->addWidget(edtControl, 1, 2, Qt::AlignCenter);
    bright->setHorizontalSpacing(24);
    controlRow->addSpacing(24);
    controlRow->addLayout(bright);
    controlRow->addStretch();
    layout->addWidget(grbControl);

    auto* digits = new QHBoxLayout;
    for (int digit = 1; digit <= 4; ++digit)
        digits->addWidget(buildDigit(digit));
    digits->addStretch();
    layout->addLayout(digits);
    layout->addStretch();
    // A new QCheckBox starts unchecked, so digits 3 and 4 start hidden until dynamic mode is
    // checked.
    showDynamicDigits();
}

QGroupBox* TfrmSAA1064::buildDigit(int digit) {
    const auto index = static_cast<std::size_t>(digit - 1);
    auto* group = new QGroupBox(QStringLiteral("Digit &%1").arg(digit), this);
    group->setObjectName(QStringLiteral("grbDigit%1").arg(digit));
    group->setToolTip(QStringLiteral("Checked=LED On.  Unchecked=LED Off"));
    auto* grid = new QGridLayout(group);
    // Bit 7 lands in row 0 and bit 0 in row 7, so the top box is the most significant bit; the hex
    // display spans all eight rows beside them.
    for (int bit = 7; bit >= 0; --bit) {
        auto* box = new QCheckBox(QStringLiteral("Bit %1").arg(bit), group);
        box->setObjectName(QStringLiteral("chbDigit%1%2").arg(digit).arg(bit));
        box->setProperty("Tag", bit);
        connect(box, &QCheckBox::clicked, this, [this, digit, bit] { chbDigitClick(digit, bit); });
        chbDigit[index][static_cast<std::size_t>(bit)] = box;
        grid->addWidget(box, 7 - bit, 0);
    }
    edtDigit[index] =
        new MatrixDisplay(QStringLiteral("edtDigit%1").arg(digit), group, QStringLiteral("00"));
    greenOnBlack(edtDigit[index]);
    grid->addWidget(edtDigit[index], 0, 1, 8, 1, Qt::AlignCenter);
    grid->setColumnMinimumWidth(1, 60);
    grbDigit[index] = group;
    return group;
}

void TfrmSAA1064::buildMenu() {
    auto* mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this, mnuFile](const char* name, const char* caption, auto slot) {
        QAction* action = mnuFile->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item("mnuOpen", "Open", [this] { mnuOpenExecute(); });
    mnuFile->addSeparator();
    item("mnuSaveAs", "Save As..", [this] { mnuSaveAsClick(); });
    item("mnuClose", "Close", [this] { frame()->fileClose(this); });
    item("mnuCloseAll", "Close All", [this] { frame()->fileCloseAll(); });
    item("mnuExit", "Exit", [this] { frame()->fileExit(); });
    addMergedMenu(0, mnuFile);
}

// ---- Read-outs ------------------------------------------------------------------------------

void TfrmSAA1064::showControl() {
    // This text, not SAAControl, is what SAAI2CDigit and Write All send, so it must be refreshed
    // before changed() runs.
    edtControl->setText(hexByte(SAAControl));
}

void TfrmSAA1064::showDigit(int digit) {
    edtDigit[static_cast<std::size_t>(digit - 1)]->setText(
        hexByte(SAADigit[static_cast<std::size_t>(digit - 1)]));
}

void TfrmSAA1064::showDynamicDigits() {
    // Box 0 (dynamic mode) shows or hides the groups of digits 3 and 4; hidden digits keep their
    // bytes, and Write All still sends them.
    const bool dynamic = chbControl[0]->isChecked();
    grbDigit[2]->setVisible(dynamic);
    grbDigit[3]->setVisible(dynamic);
}

// ---- Handlers -------------------------------------------------------------------------------

void TfrmSAA1064::changed(int reg) {
    // With Auto Write off, the edit is only marked in DataModified until Write All.
    SelectedRegister = reg;
    DataModified = true;
    if (chbEnabled->isOn())
        SAAI2CDigit();
}

void TfrmSAA1064::chbControlClick(int bit) {
    // For example, bit 2 gives mask 0x04: checking sets it in SAAControl, unchecking clears it,
    // and the other bits stay as they are.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    const bool checked = chbControl[static_cast<std::size_t>(bit)]->isChecked();
    SAAControl = static_cast<std::uint8_t>(checked ? SAAControl | mask : SAAControl & ~mask);
    showControl();
    showDynamicDigits();
    changed(0);
}

void TfrmSAA1064::trbBrightChange(int position) {
    ledCurrent->setValue(position * 3);
    // Keeps the low nibble and replaces the rest: with control 0x83 and step 5, (0x83 & 0x0F) |
    // 0x50 gives 0x53, so bit 7 is cleared as well.
    SAAControl = static_cast<std::uint8_t>((SAAControl & 0x0F) | (position << 4));
    showControl();
    changed(0);
}

void TfrmSAA1064::chbDigitClick(int digit, int bit) {
    const auto index = static_cast<std::size_t>(digit - 1);
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    // A reference, so the update lands in SAADigit itself.
    std::uint8_t& value = SAADigit[index];
    value = static_cast<std::uint8_t>(
        chbDigit[index][static_cast<std::size_t>(bit)]->isChecked() ? value | mask : value & ~mask);
    showDigit(digit);
    changed(digit);
}

void TfrmSAA1064::SAAI2CDigit() {
    // The byte comes from the selected register's display text, which the handlers refreshed just
    // before. A failed write switches Auto Write off, so later edits are not sent until the user
    // turns it on again.
    const MatrixDisplay* display = SelectedRegister == 0
                                       ? edtControl
                                       : edtDigit[static_cast<std::size_t>(SelectedRegister - 1)];
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(display->text().toUInt(nullptr, 16))};
    if (send(static_cast<std::uint8_t>(SelectedRegister), bytes, Status::HardwareNotDetected) !=
        Status::Success)
        chbEnabled->switchOff();
}

void TfrmSAA1064::cmbAddressChange(int index) {
    // The combo's position indexes Saa1064File::Addresses directly; nothing is sent now, and the
    // next transfer picks up the new address through io_'s callback.
    DeviceAddress = Saa1064File::Addresses[static_cast<std::size_t>(index)];
    DataModified = true; // the address is one of the file's data bytes
}

void TfrmSAA1064::btnWriteClick() {
    // Takes the control byte and digits 1 to 4 from their displays and sends them in one write
    // from register 0. The status is ignored, so a failure leaves Auto Write as it is.
    std::array<std::uint8_t, 5> bytes{};
    bytes[0] = static_cast<std::uint8_t>(edtControl->text().toUInt(nullptr, 16));
    for (std::size_t digit = 0; digit < 4; ++digit)
        bytes[digit + 1] = static_cast<std::uint8_t>(edtDigit[digit]->text().toUInt(nullptr, 16));
    send(0x00, bytes, Status::NoHardwareConnected);
}

TAdapterStatus TfrmSAA1064::send(std::uint8_t first, std::span<const std::uint8_t> bytes,
                                 TAdapterStatus substitute) {
    // Each byte is stored in device_ at register first + i before the write, so device_ holds what
    // was sent whatever the adapter answers; substitute goes unchanged to io_.write.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        device_.setValue(static_cast<std::uint8_t>(first + i), bytes[i]);
    return io_.write(first, bytes, substitute);
}

void TfrmSAA1064::btnReadClick() {
    std::vector<std::uint8_t> reply;
    // Asks for one byte. On success the lamp lights when the reply's second element is 0x80 and
    // goes dark otherwise; any other result leaves the lamp as it was.
    const ReadResult result = io_.readRaw(1, reply, Status::NoHardwareConnected);
    if (result == Status::Success)
        showLamp(ledStatus, reply[1] == 0x80);
}

// ---- Data file ------------------------------------------------------------------------------

bool TfrmSAA1064::mnuSaveAsClick() {
    // Built from the globals, not the displays. Cancelling or a failed save returns false and
    // leaves DataModified unchanged.
    Saa1064File::TSAA1064FileRecord record;
    record.Address = DeviceAddress;
    record.Control = SAAControl;
    record.Digits = SAADigit;
    savMemory_.title = QStringLiteral("Save SAA1064 Data As");
    const FileDialogResult chosen = dialogs().saveFile(this, savMemory_);
    if (!chosen.accepted())
        return false;
    // The file holds the record and nothing else, whatever was there before.
    const SafeFile::Outcome outcome = SafeFile::save(chosen.fileName, Saa1064File::toBytes(record));
    if (!outcome.ok) {
        dialogs().error(this, outcome.message);
        return false;
    }
    DataModified = false;
    return true;
}

void TfrmSAA1064::mnuOpenExecute() {
    const bool autoWrite = chbEnabled->isOn();
    // Auto Write is held off while the dialog runs and the file is applied, then put back as it
    // was, whatever the outcome.
    chbEnabled->switchOff();
    frame()->ResetWarning();
    opnDialog_.filter = QString::fromLatin1(MemFilter);
    opnDialog_.defaultExt = QStringLiteral("mem");
    opnDialog_.title = QStringLiteral("Open SAA1064 Data File");
    opnDialog_.fileMustExist = true;
    const FileDialogResult chosen = dialogs().openFile(this, opnDialog_);
    // The chosen name stays in chosen; the next Open dialog starts without it.
    opnDialog_.fileName.clear();
    bool applied = false;
    if (chosen.accepted()) {
        char head[Saa1064File::RecordSize];
        // Reads up to RecordSize bytes from the start of the file into head.
        const SafeFile::Head read = SafeFile::readHead(
            chosen.fileName, std::numeric_limits<qint64>::max(), head, sizeof head);
        // A failed read parses an empty view, but that result is never used because the read error
        // branch comes first.
        const auto parsed =
            Saa1064File::parse(QByteArrayView(head, read.ok() ? read.bytesRead : 0));
        if (!read.ok()) {
            dialogs().error(this, read.message);
        } else if (parsed.outcome == Saa1064File::Outcome::BadSignature) {
            frame()->setMessage(InvalidFile);
        } else {
            // Any outcome past the signature check except ShortHeader names the window after the
            // file, even when ReadBeyondEnd is then shown.
            if (parsed.outcome != Saa1064File::Outcome::ShortHeader)
                setCaption(QFileInfo(chosen.fileName).fileName());
            if (parsed.outcome == Saa1064File::Outcome::Record) {
                apply(parsed.record);
                applied = true;
                // The window now shows the file; a file that was not applied (unreadable, no
                // signature, too short) keeps the user's changes marked unsaved.
                DataModified = false;
            } else {
                dialogs().error(this, ReadBeyondEnd);
            }
        }
    }
    chbEnabled->setOn(autoWrite);
    // Only when a record was applied and Auto Write was on before opening; Write All then sends
    // all five registers so the device matches the file.
    if (applied && chbEnabled->isOn())
        btnWriteClick();
}

void TfrmSAA1064::apply(const Saa1064File::TSAA1064FileRecord& record) {
    // An address missing from Saa1064File::Addresses leaves the selection and DeviceAddress as
    // they were and only shows InvalidAddress; the rest of the record is still applied.
    const int index = Saa1064File::addressIndex(record.Address);
    if (index >= 0) {
        cmbAddress->select(index);
        DeviceAddress = record.Address;
    } else {
        frame()->setMessage(InvalidAddress);
    }
    btnWrite->setFocus();
    SAAControl = record.Control;
    SAADigit = record.Digits;
    showControl();
    for (int digit = 1; digit <= 4; ++digit)
        showDigit(digit);
    {
        // Signals are blocked so trbBrightChange does not run, since it would rewrite SAAControl's
        // upper bits, mark the data modified and possibly write. That is why ledCurrent is set
        // separately below.
        const QSignalBlocker detached(trbBright);
        trbBright->setValue((SAAControl >> 4) & 0x07);
    }
    ledCurrent->setValue(trbBright->value() * 3);
    for (std::size_t bit = 0; bit < 4; ++bit)
        chbControl[bit]->setChecked(SAAControl & (1u << bit));
    showDynamicDigits();
    for (std::size_t digit = 0; digit < 4; ++digit)
        for (std::size_t bit = 0; bit < 8; ++bit)
            chbDigit[digit][bit]->setChecked(SAADigit[digit] & (1u << bit));
}

} // namespace kelmora
