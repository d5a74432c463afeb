#include "tools/MemoryWindow.h"

#include "images/ImageDialogs.h"
#include "images/ImageFile.h"
#include "link/Frames.h"
#include "link/Transaction.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/memory/GotoByte.h"
#include "ui/memory/MemoryCommands.h"

#include "link/Clock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelmora {

namespace {

const MemoryWindowSpec specs[] = {
    {.kind = MemoryKind::SmallEE,
     .className = "TfrmSmallEE",
     .large = false,
     .eeprom = true,
     .addressDigits = 3,
     .copyDigits = 2,
     .fillFromName = "edtFrom",
     .fillToName = "edtTo",
     .fillWithName = "edtPreset",
     .saveAsName = "mnuSaveAs",
     .checkerName = "mnuCheckerBoard",
     .invCheckerName = "mnuInvCheckerBoard",
     .checkerCaption = "Checkerboard",
     .invCheckerCaption = "Inverted Checkerboard",
     .readAllHint = "Read entire EEPROM",
     .writeAllHint = "Write entire EEPROM",
     .verifyHint = "Verify EE contents against data in grid",
     .startAddressItem = 0,
     .upcaseAddressOnExit = true,
     .verifyText = "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>"},
    {.kind = MemoryKind::SmallRAM,
     .className = "TfrmSmallRAM",
     .large = false,
     .eeprom = false,
     .addressDigits = 3,
     .copyDigits = 3,
     .fillFromName = "edtFrom",
     .fillToName = "edtTo",
     .fillWithName = "edtPreset",
     .saveAsName = "mnuSaveAs",
     .checkerName = "mnuCheckerBoard",
     .invCheckerName = "mnuInvCheckerBoard",
     .checkerCaption = "Checkerboard",
     .invCheckerCaption = "Inverted Checkerboard",
     .readAllHint = "Read entire RAM",
     .writeAllHint = "Write entire RAM",
     .verifyHint = "Verify RAM contents against data in grid",
     .startAddressItem = 4,
     .upcaseAddressOnExit = false,
     .verifyText = "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>"},
    {.kind = MemoryKind::LargeEE,
     .className = "TfrmEEPROM",
     .large = true,
     .eeprom = true,
     .addressDigits = 4,
     .copyDigits = 3,
     .fillFromName = "edtFillFrom",
     .fillToName = "edtFillTo",
     .fillWithName = "edtFillWith",
     .saveAsName = "mnuEESaveAs",
     .checkerName = "mnuCheckerboard",
     .invCheckerName = "mnuInvCheckerboard",
     .checkerCaption = "Fill with Checkerboard Pattern",
     .invCheckerCaption = "Fill with Inverted Checkerboard Pattern",
     .readAllHint = "Read entire EEPROM",
     .writeAllHint = "Write entire EEPROM",
     .verifyHint = "Verify EE contents against data in grid",
     .startAddressItem = 0,
     .upcaseAddressOnExit = true,
     .verifyText = "<P align=\"center\"><FONT color=\"clBlack\"> Verifying...please wait</FONT>"},
    {.kind = MemoryKind::LargeRAM,
     .className = "TfrmLargeRAM",
     .large = true,
     .eeprom = false,
     .addressDigits = 4,
     .copyDigits = 3,
     .fillFromName = "edtFillFrom",
     .fillToName = "edtFillTo",
     .fillWithName = "edtFillWith",
     .saveAsName = "mnuEESaveAs",
     .checkerName = "mnuCheckerboard",
     .invCheckerName = "mnuInvCheckerboard",
     .checkerCaption = "Fill with Checkerboard Pattern",
     .invCheckerCaption = "Fill with Inverted Checkerboard Pattern",
     .readAllHint = "Read entire EEPROM",
     .writeAllHint = "Write entire EEPROM",
     .verifyHint = "Verify EE contents against data in grid",
     .startAddressItem = 0,
     .upcaseAddressOnExit = false,
     .verifyText = "<P align=\"center\"><FONT color=\"clBlack\">Verifying...please wait</FONT>"},
};

const QStringList addressItems{"A0", "A2", "A4", "A6", "A8", "AA", "AC", "AE"};
const QStringList pageSizeItems{"1", "8", "16", "32", "64"};

constexpr std::size_t LargeBlock = 256;
constexpr std::uint8_t SplitOffset = 0x08;
constexpr std::size_t SplitAddress = 0x8000;

const char* const ReadingText = "<FONT color=\"clBlack\">Reading eeprom...please wait</FONT>";

// An edit that shows upper case only.
QLineEdit* upperEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

QPushButton* button(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// Runs `handler` when `edit` loses the focus.
class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* watched, std::function<void()> handler)
        : QObject(watched), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

} // namespace

const MemoryWindowSpec& memoryWindowSpec(MemoryKind kind) {
    return specs[static_cast<int>(kind)];
}

MemoryWindow::MemoryWindow(MainFrame* frame, MemoryKind kind)
    : DeviceWindow(frame, Options{.resetOnActivate = true, .hexKeyFilter = true}),
      config_(memoryWindowSpec(kind)) {
    setObjectName(QString::fromLatin1(config_.className).mid(1));
    const auto* files = MemImage::findWindowFiles(MemImage::Program::Kelmora, config_.className);
    openDefaultExt_ = QString::fromLatin1(files->openDefaultExt.data(),
                                          static_cast<qsizetype>(files->openDefaultExt.size()));
    saveDefaultExt_ = QString::fromLatin1(files->saveDefaultExt.data(),
                                          static_cast<qsizetype>(files->saveDefaultExt.size()));
    buildControls();
    buildMenus();
    // FormCreate.
    MemoryModified = false;
    cmbAddress->setCurrentIndex(config_.startAddressItem);
    if (config_.large && config_.eeprom)
        cmbPageSize->setCurrentIndex(2);
}

void MemoryWindow::buildControls() {
    MemoryGridOptions options;
    options.addressDigits = config_.addressDigits;
    options.hexSelectsText = config_.kind != MemoryKind::LargeEE;
    editor_ = new MemoryEditor(options, this);
    connect(editor_, &MemoryEditor::hexTextEdited, this, [this] { MemoryModified = true; });
    // Any character may be typed into the character grid.
    connect(editor_, &MemoryEditor::textGridFocusChanged, this,
            [this](bool focused) { setHexKeyFilter(!focused); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlControls"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    auto* setup = new QGridLayout;
    setup->setHorizontalSpacing(8);
    int row = 0;
    setup->addWidget(new QLabel(QStringLiteral("Device Size"), panel), row, 0);
    lblDeviceSize = new QLabel(panel);
    lblDeviceSize->setObjectName(QStringLiteral("lblDeviceSize"));
    setup->addWidget(lblDeviceSize, row++, 1);

    setup->addWidget(new QLabel(QStringLiteral("Address"), panel), row, 0);
    cmbAddress = new QComboBox(panel);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setEditable(true);
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    cmbAddress->lineEdit()->setMaxLength(2);
    cmbAddress->addItems(addressItems);
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    setup->addWidget(cmbAddress, row++, 1);
    if (config_.upcaseAddressOnExit) {
        new ExitWatcher(cmbAddress->lineEdit(),
                        [this] { cmbAddress->setEditText(cmbAddress->currentText().toUpper()); });
    }

    if (config_.eeprom) {
        setup->addWidget(new QLabel(QStringLiteral("Page Size"), panel), row, 0);
        cmbPageSize = new QComboBox(panel);
        cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
        cmbPageSize->addItems(pageSizeItems);
        setup->addWidget(cmbPageSize, row++, 1);
        setup->addWidget(new QLabel(QStringLiteral("Write Time"), panel), row, 0);
        spnWriteCycle = new QSpinBox(panel);
        spnWriteCycle->setObjectName(QStringLiteral("spnWriteCycle"));
        spnWriteCycle->setRange(0, 100);
        spnWriteCycle->setValue(10);
        setup->addWidget(spnWriteCycle, row++, 1);
    }
    column->addLayout(setup);
    if (config_.kind == MemoryKind::LargeEE) {
        chbSplit = new QCheckBox(QStringLiteral("2 x 256 kbits\n(24LC515)"), panel);
        chbSplit->setObjectName(QStringLiteral("chbSplit"));
        chbSplit->setProperty("htmlCaption", QStringLiteral("2 x 256 kbits<BR>(24LC515)"));
        chbSplit->setVisible(false);
        connect(chbSplit, &QCheckBox::clicked, this, &MemoryWindow::chbSplitClick);
        column->addWidget(chbSplit);
    }

    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel(QStringLiteral("Byte Address=0x"), panel));
    lblWordAddress = new QLabel(QStringLiteral("000"), panel);
    lblWordAddress->setObjectName(QStringLiteral("lblWordAddress"));
    addressRow->addWidget(lblWordAddress);
    addressRow->addStretch();
    column->addLayout(addressRow);
    editor_->addAddressLabel(lblWordAddress);

    btnReadOne = button("btnReadOne", "Read &Byte", "Read the byte defined by Byte Address", panel);
    btnRead = button("btnRead", "&Read All", config_.readAllHint, panel);
    btnWriteOne = button("btnWriteOne", "Write B&yte", "Write byte defined by Byte Address", panel);
    // Alt+W stays with the Window menu.
    btnWrite = button("btnWrite", "Write &All", config_.writeAllHint, panel);
    btnVerify = button("btnVerify", "Verify", config_.verifyHint, panel);
    for (QPushButton* b : {btnReadOne, btnRead, btnWriteOne, btnWrite, btnVerify})
        column->addWidget(b);
    connectButton(btnReadOne, &MemoryWindow::btnReadOneClick);
    connectButton(btnRead, &MemoryWindow::btnReadClick);
    connectButton(btnWriteOne, &MemoryWindow::btnWriteOneClick);
    connectButton(btnWrite, &MemoryWindow::btnWriteClick);
    connectButton(btnVerify, &MemoryWindow::btnVerifyClick);

    auto* fillBox = new QGroupBox(panel);
    auto* fillForm = new QFormLayout(fillBox);
    fillFrom = upperEdit(config_.fillFromName, fillBox);
    fillTo = upperEdit(config_.fillToName, fillBox);
    fillWith = upperEdit(config_.fillWithName, fillBox);
    fillWith->setMaxLength(2);
    fillWith->setText(QStringLiteral("FF"));
    if (config_.large)
        fillFrom->setText(QStringLiteral("0000"));
    fillForm->addRow(QStringLiteral(" Fill from"), fillFrom);
    fillForm->addRow(QStringLiteral(" Fill to"), fillTo);
    fillForm->addRow(QStringLiteral(" Fill with"), fillWith);
    btnFill = button("btnFill", "Fill Buffer", "Fill address range with data", fillBox);
    fillForm->addRow(btnFill);
    connectButton(btnFill, &MemoryWindow::btnFillClick);
    new ExitWatcher(fillWith, [this] {
        fillWith->setText(MemoryCommands::completedByteText(fillWith->text()));
    });
    column->addWidget(fillBox);

    auto* copyBox = new QGroupBox(panel);
    auto* copyForm = new QFormLayout(copyBox);
    edtCopyStart = upperEdit("edtCopyStart", copyBox);
    edtCopyEnd = upperEdit("edtCopyEnd", copyBox);
    edtTargetStart = upperEdit("edtTargetStart", copyBox);
    if (config_.large) {
        edtCopyStart->setToolTip(QStringLiteral("Starting address of data to copy"));
        edtCopyEnd->setToolTip(QStringLiteral("Ending address of data to copy"));
        edtTargetStart->setToolTip(QStringLiteral("Starting address of destination"));
    }
    copyForm->addRow(QStringLiteral("Copy from"), edtCopyStart);
    copyForm->addRow(QStringLiteral("Copy to"), edtCopyEnd);
    copyForm->addRow(QStringLiteral("Target"), edtTargetStart);
    btnCopy =
        button("btnCopy", "Copy Block", "Copy data from one address range to another", copyBox);
    copyForm->addRow(btnCopy);
    connectButton(btnCopy, &MemoryWindow::btnCopyClick);
    for (QLineEdit* edit : {edtCopyStart, edtCopyEnd, edtTargetStart}) {
        new ExitWatcher(edit, [this, edit] {
            if (const auto text =
                    MemoryCommands::normalisedAddressText(edit->text(), config_.copyDigits, this))
                edit->setText(*text);
        });
    }
    column->addWidget(copyBox);
    column->addStretch();
    panel->setFixedWidth(panel->sizeHint().width() + 10);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(editor_, 1);
}

void MemoryWindow::buildMenus() {
    fileMenu = new QMenu(QStringLiteral("&File"), this);
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this](QMenu* menu, const char* name, const char* caption,
                       void (MemoryWindow::*slot)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(fileMenu, "mnuOpen", "Open", &MemoryWindow::mnuOpenClick);
    QAction* save = fileMenu->addAction(QStringLiteral("Save As..."));
    save->setObjectName(QString::fromLatin1(config_.saveAsName));
    connect(save, &QAction::triggered, this, [this] { saveAs(); });
    item(fileMenu, "mnuClose", "Close", &MemoryWindow::mnuCloseClick);
    item(fileMenu, "mnuCloseAll", "Close All", &MemoryWindow::mnuCloseAllClick);
    item(fileMenu, "mnuExit", "E&xit", &MemoryWindow::mnuExitClick);

    editMenu = new QMenu(QStringLiteral("&Edit"), this);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    if (config_.large)
        mnuGoto = item(editMenu, "mnuGoto", "Go To Byte ...", &MemoryWindow::mnuGotoClick);
    item(editMenu, config_.checkerName, config_.checkerCaption, &MemoryWindow::checkerboardClick);
    item(editMenu, config_.invCheckerName, config_.invCheckerCaption,
         &MemoryWindow::invCheckerboardClick);
    addMergedMenu(0, fileMenu);
    addMergedMenu(3, editMenu);
}

void MemoryWindow::connectButton(QPushButton* b, void (MemoryWindow::*slot)()) {
    connect(b, &QPushButton::clicked, this, [this, b, slot] {
        if (!isDetached(b))
            (this->*slot)();
    });
}

void MemoryWindow::setRowCount(int rows) {
    editor_->setDataRows(std::max(rows - 1, 0));
}

void MemoryWindow::Disable() {
    if (config_.large) {
        detached_ = {btnRead, btnWrite};
        stgMemory()->setEnabled(false);
    } else {
        detached_ = {btnReadOne, btnRead, btnWriteOne, btnWrite};
    }
}

void MemoryWindow::Enable() {
    detached_.clear();
    if (config_.large)
        stgMemory()->setEnabled(true);
}

std::size_t MemoryWindow::deviceSize() const {
    bool ok = false;
    const auto n = lblDeviceSize->text().toULongLong(&ok);
    return ok ? std::min<std::size_t>(n, image()->size()) : image()->size();
}

std::size_t MemoryWindow::blockSize() const {
    return config_.large ? LargeBlock : std::min<std::size_t>(deviceSize(), LargeBlock);
}

std::optional<std::uint8_t> MemoryWindow::baseAddress() {
    const auto value = parseHexOrComplain(cmbAddress->currentText(), this);
    if (!value)
        return std::nullopt;
    if (*value > 0xFF) {
        dialogs().error(this, conversionErrorText(cmbAddress->currentText()));
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value & 0xFE);
}

std::optional<std::uint8_t> MemoryWindow::blockAddress(std::uint8_t base, std::size_t block) {
    const std::size_t device = base + (config_.large ? block * SplitOffset : 2 * block);
    if (device > 0xFE) {
        dialogs().error(this, QStringLiteral("The device address 0x%1 is too high for this "
                                             "device: block %2 would need the address 0x%3.")
                                  .arg(hexByte(base))
                                  .arg(block)
                                  .arg(hexByte(static_cast<std::uint32_t>(device))));
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(device);
}

std::optional<std::size_t> MemoryWindow::wordAddress() {
    const auto value = parseHexOrComplain(lblWordAddress->text(), this);
    if (!value)
        return std::nullopt;
    if (*value >= image()->size()) {
        dialogs().error(this, QStringLiteral("Byte address 0x%1 lies beyond the device.")
                                  .arg(lblWordAddress->text()));
        return std::nullopt;
    }
    return *value;
}

bool MemoryWindow::splitActive() const {
    return chbSplit && chbSplit->isChecked();
}

TAdapterStatus MemoryWindow::writeReplyStatus(std::size_t length) {
    std::vector<std::uint8_t> reply(length, 0);
    const auto got = frame()->BulkRead(static_cast<std::uint32_t>(length), reply.data());
    return got > 0 ? reply[0] : Status::HardwareNotDetected;
}

std::vector<std::uint8_t> MemoryWindow::blockReadFrame(std::uint8_t device,
                                                       std::size_t block) const {
    if (config_.large)
        return {0x01,
                0x40,
                0x00,
                0x02,
                0x01,
                0x00,
                device,
                static_cast<std::uint8_t>(device + 1),
                static_cast<std::uint8_t>(block),
                0x00};
    const std::size_t size = blockSize();
    // One address byte to write, then a pad byte the adapter does not send.
    return {0x01,
            0x40,
            0x00,
            0x01,
            static_cast<std::uint8_t>(size >> 8),
            static_cast<std::uint8_t>(size),
            device,
            static_cast<std::uint8_t>(device + 1),
            0x00,
            0x00};
}

// Read Byte.
void MemoryWindow::btnReadOneClick() {
    const auto base = baseAddress();
    if (!base)
        return;
    const auto a = wordAddress();
    if (!a)
        return;
    Disable();
    std::vector<std::uint8_t> frameBytes;
    if (config_.large) {
        QCoreApplication::processEvents();
        std::uint8_t device = *base;
        std::uint8_t high = static_cast<std::uint8_t>(*a >> 8);
        if (splitActive() && *a >= SplitAddress) {
            const auto upper = blockAddress(*base, 1);
            if (!upper) {
                Enable();
                return;
            }
            device = *upper;
            high &= 0x7F;
        }
        frameBytes = {0x01,   0x40,
                      0x00,   0x02,
                      0x00,   0x01,
                      device, static_cast<std::uint8_t>(device + 1),
                      high,   static_cast<std::uint8_t>(*a)};
    } else {
        const auto device = blockAddress(*base, *a / 256);
        if (!device) {
            Enable();
            return;
        }
        frameBytes = {0x01,
                      0x40,
                      0x00,
                      0x01,
                      0x00,
                      0x01,
                      *device,
                      static_cast<std::uint8_t>(*device + 1),
                      static_cast<std::uint8_t>(*a)};
    }
    std::vector<std::uint8_t> reply;
    const TAdapterStatus status = transact(frame()->link(), frameBytes, 2, reply);
    if (status == Status::Success)
        image()->setByte(*a, reply[1]);
    Enable();
    frame()->ErrorMessage(status);
}

// Write Byte.
void MemoryWindow::btnWriteOneClick() {
    const auto base = baseAddress();
    if (!base)
        return;
    const auto a = wordAddress();
    if (!a)
        return;
    const std::uint8_t value = image()->byte(*a);
    std::vector<std::uint8_t> frameBytes;
    if (config_.large) {
        std::uint8_t device = *base;
        std::uint8_t high = static_cast<std::uint8_t>(*a >> 8);
        if (splitActive() && *a >= SplitAddress) {
            const auto upper = blockAddress(*base, 1);
            if (!upper)
                return;
            device = *upper;
            high &= 0x7F;
        }
        frameBytes = {0x01, 0x00, 0x00, 0x03, device, high, static_cast<std::uint8_t>(*a), value};
    } else {
        const auto device = blockAddress(*base, *a / 256);
        if (!device)
            return;
        frameBytes = {0x01, 0x00, 0x00, 0x02, *device, static_cast<std::uint8_t>(*a), value};
    }
    // The small EEPROM window writes outside the busy state.
    const bool busy = config_.kind != MemoryKind::SmallEE;
    if (busy)
        Disable();
    TAdapterStatus status = Status::HardwareNotDetected;
    if (sendFrame(frame()->link(), frameBytes))
        status = writeReplyStatus(2);
    if (config_.large) {
        frame()->ErrorMessage(status);
        Enable();
    } else {
        if (busy)
            Enable();
        frame()->ErrorMessage(status);
    }
}

// Read All.
void MemoryWindow::btnReadClick() {
    const auto base = baseAddress();
    if (!base)
        return;
    Disable();
    const TAdapterStatus status = config_.large ? readAllLarge(*base) : readAllSmall(*base);
    if (config_.large) {
        frame()->ErrorMessage(status);
        Enable();
    } else {
        Enable();
        frame()->ErrorMessage(status);
    }
}

TAdapterStatus MemoryWindow::readAllSmall(std::uint8_t base) {
    const std::size_t size = blockSize();
    const std::size_t blocks = deviceSize() / size;
    if (!blockAddress(base, blocks - 1))
        return Status::HardwareNotDetected;
    const bool progress = config_.kind == MemoryKind::SmallRAM;
    if (progress)
        frame()->beginProgress(250);
    TAdapterStatus status = Status::Success;
    std::vector<std::uint8_t> reply;
    for (std::size_t k = 0; k < blocks; ++k) {
        const auto device = static_cast<std::uint8_t>(base + 2 * k);
        status = transact(frame()->link(), blockReadFrame(device, k), size + 1, reply);
        if (status == Status::Success)
            image()->write(k * size, std::span(reply).subspan(1, size));
        if (progress)
            frame()->setProgress(static_cast<int>((k + 1) * 100 / blocks));
        if (status != Status::Success)
            break;
    }
    if (progress)
        frame()->endProgress(250);
    return status;
}

TAdapterStatus MemoryWindow::readAllLarge(std::uint8_t base) {
    const std::size_t blocks = deviceSize() / LargeBlock;
    const bool eeprom = config_.eeprom;
    const bool split = splitActive();
    std::uint8_t upper = base;
    if (split) {
        const auto device = blockAddress(base, 1);
        if (!device)
            return Status::HardwareNotDetected;
        upper = *device;
    }
    if (eeprom)
        frame()->setMessage(QString::fromLatin1(ReadingText));
    else
        frame()->beginProgress(250);
    TAdapterStatus status = Status::Success;
    std::vector<std::uint8_t> reply;
    // With the 24LC515 option the halves are read one after the other, each from block 0.
    const std::size_t perHalf = split ? blocks / 2 : blocks;
    for (std::size_t k = 0; k < blocks; ++k) {
        const bool second = k >= perHalf;
        const std::uint8_t device = second ? upper : base;
        const std::size_t blockNumber = second ? k - perHalf : k;
        status =
            transact(frame()->link(), blockReadFrame(device, blockNumber), LargeBlock + 1, reply);
        if (status == Status::Success)
            image()->write(k * LargeBlock, std::span(reply).subspan(1, LargeBlock));
        if (!eeprom)
            frame()->setProgress(static_cast<int>((k + 1) * 100 / blocks));
        if (status != Status::Success)
            break;
    }
    if (!eeprom)
        frame()->endProgress(250);
    return status;
}

// Write All.
void MemoryWindow::btnWriteClick() {
    const auto base = baseAddress();
    if (!base)
        return;
    Disable();
    frame()->beginProgress(250);
    TAdapterStatus status;
    switch (config_.kind) {
    case MemoryKind::LargeEE:
        status = writeAllLargeEE(*base);
        break;
    case MemoryKind::LargeRAM:
        status = writeAllLargeRAM(*base);
        break;
    default:
        status = writeAllSmall(*base);
        break;
    }
    if (config_.kind == MemoryKind::LargeRAM) {
        Enable();
        frame()->ErrorMessage(status);
        frame()->endProgress(250);
    } else {
        frame()->endProgress(250);
        frame()->ErrorMessage(status);
        Enable();
    }
}

TAdapterStatus MemoryWindow::writeAllSmall(std::uint8_t base) {
    const std::size_t size = blockSize();
    const std::size_t blocks = deviceSize() / size;
    if (!blockAddress(base, blocks - 1))
        return Status::HardwareNotDetected;
    const std::vector<std::uint8_t> buffer(image()->bytes().begin(), image()->bytes().end());
    const bool eeprom = config_.eeprom;
    const int writeTime = eeprom ? spnWriteCycle->value() : 0;
    // A page larger than the chip (16 bytes with a page size of 32 or 64) is written as one.
    const std::size_t page =
        eeprom ? std::min<std::size_t>(cmbPageSize->currentText().toUInt(), size) : size;
    const std::size_t pages = size / page;
    TAdapterStatus status = Status::Success;
    for (std::size_t k = 0; k < blocks && status == Status::Success; ++k) {
        const auto device = static_cast<std::uint8_t>(base + 2 * k);
        for (std::size_t j = 0; j < pages; ++j) {
            const std::size_t first = k * 256 + j * page;
            const std::uint16_t sent = frame()->I2CWriteArray(
                device, static_cast<std::uint8_t>(j * page), static_cast<std::uint16_t>(page + 1),
                std::span(buffer).subspan(first, page));
            if (sent != page + 6) {
                status = Status::HardwareNotDetected;
                break;
            }
            frame()->setProgress(static_cast<int>((k * pages + j + 1) * 100 / (pages * blocks)));
            status = writeReplyStatus(2);
            if (status != Status::Success)
                break;
            if (eeprom)
                programClock().sleepMs(static_cast<std::uint64_t>(writeTime));
        }
    }
    return status;
}

TAdapterStatus MemoryWindow::writeAllLargeEE(std::uint8_t base) {
    const std::size_t n = deviceSize();
    const int writeTime = spnWriteCycle->value();
    const std::size_t page = cmbPageSize->currentText().toUInt();
    const std::size_t pages = page ? n / page : 0;
    const bool split = splitActive();
    std::uint8_t upper = base;
    if (split) {
        const auto device = blockAddress(base, 1);
        if (!device)
            return Status::HardwareNotDetected;
        upper = *device;
    }
    const std::vector<std::uint8_t> buffer(image()->bytes().begin(), image()->bytes().end());
    const std::size_t perHalf = split ? pages / 2 : pages;
    TAdapterStatus status = Status::Success;
    for (std::size_t written = 0; written < pages; ++written) {
        const bool second = written >= perHalf;
        const std::size_t j = second ? written - perHalf : written;
        const std::size_t address = j * page;
        const std::size_t first = second ? SplitAddress + address : address;
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(address >> 8),
                                        static_cast<std::uint8_t>(address)};
        bytes.insert(bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(first),
                     buffer.begin() + static_cast<std::ptrdiff_t>(first + page));
        const TAdapterFrame frameBytes = Frame::i2cWrite(second ? upper : base, bytes);
        if (!sendFrame(frame()->link(), frameBytes)) {
            status = Status::HardwareNotDetected;
            break;
        }
        frame()->setProgress(static_cast<int>((written + 1) * 100 / pages));
        status = writeReplyStatus(2);
        if (status != Status::Success)
            break;
        programClock().sleepMs(static_cast<std::uint64_t>(writeTime));
    }
    return status;
}

TAdapterStatus MemoryWindow::writeAllLargeRAM(std::uint8_t base) {
    const std::size_t blocks = deviceSize() / LargeBlock;
    const std::vector<std::uint8_t> buffer(image()->bytes().begin(), image()->bytes().end());
    TAdapterStatus status = Status::Success;
    for (std::size_t k = 0; k < blocks; ++k) {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(k), 0x00};
        bytes.insert(bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(k * LargeBlock),
                     buffer.begin() + static_cast<std::ptrdiff_t>((k + 1) * LargeBlock));
        if (!sendFrame(frame()->link(), Frame::i2cWrite(base, bytes))) {
            status = Status::HardwareNotDetected;
            break;
        }
        frame()->setProgress(static_cast<int>((k + 1) * 100 / blocks));
        status = writeReplyStatus(1);
        if (status != Status::Success)
            break;
    }
    return status;
}

// Verify.
void MemoryWindow::btnVerifyClick() {
    const TAdapterStatus result = Verify();
    frame()->ErrorMessage(result == Status::Success ? Status::VerificationSuccessful : result);
}

TAdapterStatus MemoryWindow::Verify() {
    const auto base = baseAddress();
    if (!base)
        return Status::HardwareNotDetected;
    const std::size_t size = blockSize();
    const std::size_t blocks = deviceSize() / size;
    const bool split = splitActive();
    if (!blockAddress(*base, config_.large ? (split ? 1 : 0) : blocks - 1))
        return Status::HardwareNotDetected;
    stgMemory()->setEnabled(false);
    frame()->setMessage(QString::fromLatin1(config_.verifyText));
    if (config_.large)
        Disable();
    TAdapterStatus result = Status::Success;
    std::vector<std::uint8_t> reply;
    for (std::size_t k = 0; k < blocks; ++k) {
        std::uint8_t device = static_cast<std::uint8_t>(config_.large ? *base : *base + 2 * k);
        std::size_t blockNumber = k;
        if (split && k >= 128) {
            device = static_cast<std::uint8_t>(*base + SplitOffset);
            blockNumber = k & 0x7F;
        }
        // A reply that does not bring the whole block is a failure, never a match.
        result = transact(frame()->link(), blockReadFrame(device, blockNumber), size + 1, reply);
        if (result != Status::Success)
            break;
        result = VerifyData(k * size, std::span(reply).subspan(1, size));
        if (result != Status::Success)
            break;
    }
    if (config_.large)
        Enable();
    stgMemory()->setEnabled(true);
    return result;
}

TAdapterStatus MemoryWindow::VerifyData(std::size_t first, std::span<const std::uint8_t> read) {
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::uint8_t expected = image()->byte(first + i);
        if (read[i] != expected) {
            dialogs().error(this, QStringLiteral("Device failed Verify at Address 0x%1\r"
                                                 "Read value=0x%2\rCorrect value=0x%3")
                                      .arg(hexByte(static_cast<std::uint32_t>(first + i)))
                                      .arg(hexByte(read[i]))
                                      .arg(hexByte(expected)));
            return Status::VerificationError;
        }
    }
    return Status::Success;
}

// Editing commands.
void MemoryWindow::btnFillClick() {
    const auto outcome =
        MemoryCommands::fill(*image(), this, fillFrom->text(), fillTo->text(), fillWith->text());
    if (outcome.correctedTo)
        fillTo->setText(*outcome.correctedTo);
}

void MemoryWindow::btnCopyClick() {
    MemoryCommands::copy(*image(), this, edtCopyStart->text(), edtCopyEnd->text(),
                         edtTargetStart->text());
}

void MemoryWindow::checkerboardClick() {
    MemoryCommands::checkerboard(*image(), false);
}

void MemoryWindow::invCheckerboardClick() {
    MemoryCommands::checkerboard(*image(), true);
}

void MemoryWindow::chbSplitClick() {
    const int index = cmbAddress->currentIndex();
    QSignalBlocker block(cmbAddress);
    cmbAddress->clear();
    if (chbSplit->isChecked()) {
        cmbAddress->addItems(addressItems.mid(0, 4));
        cmbAddress->setCurrentIndex(index >= 0 && index < 4 ? index : 0);
    } else {
        cmbAddress->addItems(addressItems);
        cmbAddress->setCurrentIndex(index);
    }
}

void MemoryWindow::mnuGotoClick() {
    TfrmGoTo::openFor(editor_, static_cast<int>(deviceSize()) - 1, frame());
}

// Window.
void MemoryWindow::mnuCloseClick() {
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void MemoryWindow::mnuCloseAllClick() {
    MainFrame* main = frame();
    main->closeAllDeviceWindows();
    main->ResetWarning();
    main->DisableMenus();
}

void MemoryWindow::mnuExitClick() {
    frame()->closeAllDeviceWindows();
    QCoreApplication::quit();
}

bool MemoryWindow::FormCloseQuery() {
    if (!MemoryModified)
        return true;
    const auto answer = dialogs().message(
        this, QMessageBox::Question, QString(), QStringLiteral("Save changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return saveAs(); // a cancelled or failed save keeps the window and its data
    return true;
}

} // namespace kelmora
