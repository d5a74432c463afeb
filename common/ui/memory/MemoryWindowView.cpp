/*
 * Builds a device window for one memory chip: a control column (read and write buttons, Fill and
 * Copy boxes, address, page size and write time) beside a MemoryEditor holding the chip image.
 * Chip commands go through prepareDevice, which gathers the base address, device size and split
 * setting and asks the device whether the range is reachable, before block reads, page writes or a
 * block-by-block verify against the image, with progress and status reported through the frame.
 * Editing commands hand the image and the typed field texts to MemoryCommands. Disable and Enable
 * mark buttons detached while a chip operation runs, and connectButton ignores clicks on them.
 */
#include "ui/memory/MemoryWindowView.h"

#include "ui/blocks/FieldExit.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"
#include "ui/memory/GotoByte.h"
#include "ui/memory/MemoryCommands.h"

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
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolBox>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <vector>

namespace {

// An edit that shows upper case only.
QLineEdit* upperEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // textEdited fires only for the user's typing, so the setText here does not trigger it again;
    // the cursor is put back because setText moves it to the end.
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
    if (hint && *hint)
        b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QStringList addressList(const char* items) {
    // Items are space-separated, with runs of spaces ignored: "A0  A2 A4" gives three items.
    return QString::fromLatin1(items).split(' ', Qt::SkipEmptyParts);
}

} // namespace

void MemoryWindowView::setTypingLimit(QLineEdit* edit, int characters) {
    limitTyping(edit, {.characters = characters});
}

int MemoryWindowView::typingLimit(const QLineEdit* edit) {
    return ::typingLimit(edit);
}

MemoryWindowView::MemoryWindowView(MainFrame* frame, const MemoryViewOptions& options)
    : DeviceWindow(frame, Options{.resetOnActivate = true, .hexKeyFilter = true}),
      options_(options) {
    // The object name is the class name without its first character.
    setObjectName(QString::fromLatin1(options_.className).mid(1));
    openDefaultExt_ = QString::fromLatin1(files().openDefaultExt.data(),
                                          static_cast<qsizetype>(files().openDefaultExt.size()));
    saveDefaultExt_ = QString::fromLatin1(files().saveDefaultExt.data(),
                                          static_cast<qsizetype>(files().saveDefaultExt.size()));
    // Controls must exist before the combo indexes below are set, and before buildMenus, whose
    // handlers use them.
    buildControls();
    buildMenus();
    // FormCreate.
    MemoryModified = false;
    cmbAddress->setCurrentIndex(options_.startAddressItem);
    if (options_.eeprom) {
        // An explicit page-size item wins; otherwise a large window selects item 2 and others keep
        // the combo's current item.
        const int pageItem = options_.startPageSizeItem >= 0 ? options_.startPageSizeItem
                             : options_.large                ? 2
                                                             : -1;
        if (pageItem >= 0)
            cmbPageSize->setCurrentIndex(pageItem);
    }
}

void MemoryWindowView::buildControls() {
    MemoryGridOptions gridOptions;
    gridOptions.addressDigits = options_.addressDigits;
    gridOptions.textGrid = options_.textGrid;
    gridOptions.rowHeaderWidth = options_.rowHeaderWidth;
    gridOptions.columnWidth = options_.columnWidth;
    // The large EEPROM window's hex grid leaves the character grid's selection alone.
    gridOptions.hexSelectsText = options_.hexSelectsText && !(options_.large && options_.eeprom);
    editor_ = new MemoryEditor(gridOptions, this);
    // MemoryModified turns true only through edited, so chip reads and loaded files never set it.
    connect(editor_->image(), &MemoryImage::edited, this, [this] { MemoryModified = true; });
    // Any character may be typed into the character grid.
    connect(editor_, &MemoryEditor::textGridFocusChanged, this,
            [this](bool focused) { setHexKeyFilter(!focused); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlControls"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    // One column, or one per navigation panel; each ends with a stretch.
    auto* readWrite = column;
    auto* edit = column;
    auto* setupColumn = column;
    QToolBox* panels = nullptr;
    if (options_.navigationPanels) {
        panels = new QToolBox(panel);
        panels->setObjectName(QStringLiteral("tbxPanels"));
        column->addWidget(panels);
        // Each page widget is reparented into the toolbox by addItem; the layout is returned so
        // later code adds controls to it and finds the page through parentWidget.
        auto page = [panels](const char* name, const char* caption) {
            auto* widget = new QWidget;
            widget->setObjectName(QString::fromLatin1(name));
            auto* layout = new QVBoxLayout(widget);
            layout->setContentsMargins(4, 4, 4, 4);
            layout->setSpacing(6);
            panels->addItem(widget, QString::fromUtf8(caption));
            return layout;
        };
        readWrite = page("pnlReadAndWrite", "Read and Write");
        edit = page("pnlEdit", "Edit");
        setupColumn = page("pnlDeviceSetup", "Device Setup");
    }
    // Without navigation panels all three layouts belong to the same panel, so all controls share
    // one parent.
    QWidget* readWriteParent = readWrite->parentWidget();
    QWidget* editParent = edit->parentWidget();
    QWidget* setupParent = setupColumn->parentWidget();

    auto* setup = new QGridLayout;
    setup->setHorizontalSpacing(8);
    // A label and its value share a grid row; row advances only after the value cell is filled.
    int row = 0;
    setup->addWidget(new QLabel(QString::fromUtf8(options_.deviceSizeCaption), setupParent), row,
                     0);
    lblDeviceSize = new QLabel(setupParent);
    lblDeviceSize->setObjectName(QStringLiteral("lblDeviceSize"));
    setup->addWidget(lblDeviceSize, row++, 1);

    auto* addressLabel = new QLabel(QStringLiteral("Address"), setupParent);
    setup->addWidget(addressLabel, row, 0);
    cmbAddress = new QComboBox(setupParent);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setEditable(true);
    cmbAddress->setInsertPolicy(QComboBox::NoInsert);
    limitTyping(cmbAddress->lineEdit(), {.characters = 2});
    cmbAddress->addItems(addressList(options_.addressItems));
    cmbAddress->setToolTip(QString::fromUtf8(options_.addressHint));
    setup->addWidget(cmbAddress, row++, 1);
    // The combo is always created, because the constructor sets its item, but it is hidden when
    // the window has no address choice; prepareDevice then uses base 0.
    addressLabel->setVisible(options_.addressCombo);
    cmbAddress->setVisible(options_.addressCombo);
    if (options_.upcaseAddressOnExit) {
        new FieldExitWatcher(cmbAddress->lineEdit(), [this] {
            cmbAddress->setEditText(cmbAddress->currentText().toUpper());
        });
    }

    // cmbPageSize and spnWriteCycle exist only in EEPROM windows; writeCycle and writeAll read
    // them only when eeprom is set.
    if (options_.eeprom) {
        setup->addWidget(new QLabel(QStringLiteral("Page Size"), setupParent), row, 0);
        cmbPageSize = new QComboBox(setupParent);
        cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
        cmbPageSize->addItems(addressList(options_.pageSizeItems));
        setup->addWidget(cmbPageSize, row++, 1);
        setup->addWidget(new QLabel(QString::fromUtf8(options_.writeTimeCaption), setupParent), row,
                         0);
        spnWriteCycle = new QSpinBox(setupParent);
        spnWriteCycle->setObjectName(QString::fromLatin1(options_.writeTimeName));
        spnWriteCycle->setRange(0, 100);
        spnWriteCycle->setValue(options_.writeTimeStart);
        setup->addWidget(spnWriteCycle, row++, 1);
    }
    setupColumn->addLayout(setup);
    // The box starts hidden; splitActive treats a window without it as unsplit.
    if (options_.splitOption) {
        chbSplit = new QCheckBox(QStringLiteral("2 x 256 kbits\n(24LC515)"), setupParent);
        chbSplit->setObjectName(QStringLiteral("chbSplit"));
        chbSplit->setProperty("htmlCaption", QStringLiteral("2 x 256 kbits<BR>(24LC515)"));
        chbSplit->setVisible(false);
        connect(chbSplit, &QCheckBox::clicked, this, &MemoryWindowView::chbSplitClick);
        setupColumn->addWidget(chbSplit);
    }

    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel(QStringLiteral("Byte Address=0x"), readWriteParent));
    lblWordAddress = new QLabel(QString::fromLatin1(options_.wordAddressStart), readWriteParent);
    lblWordAddress->setObjectName(QStringLiteral("lblWordAddress"));
    addressRow->addWidget(lblWordAddress);
    addressRow->addStretch();
    readWrite->addLayout(addressRow);
    // The editor writes each selected address into this label, and wordAddress parses the label
    // back, so Read Byte and Write Byte act on the selected cell.
    editor_->addAddressLabel(lblWordAddress);

    btnReadOne = button("btnReadOne", "Read &Byte", "Read the byte defined by Byte Address",
                        readWriteParent);
    btnRead = button("btnRead", "&Read All", options_.readAllHint, readWriteParent);
    btnWriteOne =
        button("btnWriteOne", "Write B&yte", "Write byte defined by Byte Address", readWriteParent);
    // Alt+W stays with the frame's Window menu.
    btnWrite = button("btnWrite", "Write &All", options_.writeAllHint, readWriteParent);
    btnVerify = button("btnVerify", "Verify", options_.verifyHint, readWriteParent);
    for (QPushButton* b : {btnReadOne, btnRead, btnWriteOne, btnWrite, btnVerify})
        readWrite->addWidget(b);
    connectButton(btnReadOne, &MemoryWindowView::btnReadOneClick);
    connectButton(btnRead, &MemoryWindowView::btnReadClick);
    connectButton(btnWriteOne, &MemoryWindowView::btnWriteOneClick);
    connectButton(btnWrite, &MemoryWindowView::btnWriteClick);
    connectButton(btnVerify, &MemoryWindowView::btnVerifyClick);

    auto* fillBox = new QGroupBox(editParent);
    auto* fillForm = new QFormLayout(fillBox);
    fillFrom = upperEdit(options_.fillFromName, fillBox);
    fillTo = upperEdit(options_.fillToName, fillBox);
    fillWith = upperEdit(options_.fillWithName, fillBox);
    // Fill with takes at most two characters and starts as FF.
    setTypingLimit(fillWith, 2);
    fillWith->setText(QStringLiteral("FF"));
    if (options_.fillFromStart)
        fillFrom->setText(QString::fromLatin1(options_.fillFromStart));
    else if (options_.large)
        fillFrom->setText(QStringLiteral("0000"));
    if (options_.fillToStart)
        fillTo->setText(QString::fromLatin1(options_.fillToStart));
    fillForm->addRow(QStringLiteral(" Fill from"), fillFrom);
    fillForm->addRow(QStringLiteral(" Fill to"), fillTo);
    fillForm->addRow(QStringLiteral(" Fill with"), fillWith);
    btnFill =
        button(options_.fillButtonName, "Fill Buffer", "Fill address range with data", fillBox);
    fillForm->addRow(btnFill);
    connectButton(btnFill, &MemoryWindowView::btnFillClick);
    // Each field gets a completion on leaving it only when its option asks for one; Fill with and
    // the range fields have separate options.
    for (QLineEdit* e : {fillFrom, fillTo, fillWith}) {
        if (e == fillWith ? !options_.completeFillWith : !options_.completeFillRange)
            continue;
        new FieldExitWatcher(e, [e] { e->setText(MemoryCommands::completedByteText(e->text())); });
    }
    edit->addWidget(fillBox);

    auto* copyBox = new QGroupBox(editParent);
    auto* copyForm = new QFormLayout(copyBox);
    edtCopyStart = upperEdit("edtCopyStart", copyBox);
    edtCopyEnd = upperEdit("edtCopyEnd", copyBox);
    edtTargetStart = upperEdit("edtTargetStart", copyBox);
    if (options_.large) {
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
    connectButton(btnCopy, &MemoryWindowView::btnCopyClick);
    // A field is rewritten only when normalisedAddressText returns a text; otherwise what was
    // typed stays.
    for (QLineEdit* e : {edtCopyStart, edtCopyEnd, edtTargetStart}) {
        new FieldExitWatcher(e, [this, e] {
            if (const auto text =
                    MemoryCommands::normalisedAddressText(e->text(), options_.copyDigits, this))
                e->setText(*text);
        });
    }
    edit->addWidget(copyBox);
    copyBox->setVisible(options_.copyCommands);
    // The three entries point to the same column when there are no navigation panels.
    controlColumns_[static_cast<int>(ControlPanel::ReadAndWrite)] = readWrite;
    controlColumns_[static_cast<int>(ControlPanel::Edit)] = edit;
    controlColumns_[static_cast<int>(ControlPanel::DeviceSetup)] = setupColumn;
    if (panels) {
        for (QVBoxLayout* layout : {readWrite, edit, setupColumn})
            layout->addStretch();
    } else {
        column->addStretch();
    }
    controlPanel_ = panel;
    navigation_ = panels;
    // Called only after every control is in place, because it measures their size hints.
    fitControlPanel();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(editor_, 1);
}

void MemoryWindowView::fitControlPanel() {
    // Example: panel hint 150, widest page 180, scroll bar 16 give max(150, 180 + 16 + 16) = 212,
    // so the panel is fixed at 222 unless its minimum width is larger.
    int width = controlPanel_->sizeHint().width();
    if (navigation_) {
        // Each panel sits in a scroll area of its own: as wide as its widest panel and a bar.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        for (int i = 0; i < navigation_->count(); ++i)
            width = std::max(width, navigation_->widget(i)->sizeHint().width() + bar + 16);
    }
    controlPanel_->setFixedWidth(std::max(controlPanel_->minimumWidth(), width + 10));
}

void MemoryWindowView::buildMenus() {
    fileMenu = new QMenu(QStringLiteral("&File"), this);
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    auto item = [this](QMenu* menu, const char* name, const char* caption,
                       void (MemoryWindowView::*slot)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(fileMenu, "mnuOpen", "Open", &MemoryWindowView::mnuOpenClick);
    QAction* save = fileMenu->addAction(QStringLiteral("Save As..."));
    save->setObjectName(QString::fromLatin1(options_.saveAsName));
    connect(save, &QAction::triggered, this, [this] { saveAs(); });

    editMenu = new QMenu(QStringLiteral("&Edit"), this);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    // Go To Byte exists only in large windows that ask for it; mnuGoto stays unset otherwise.
    if (options_.large && options_.gotoCommand)
        mnuGoto = item(editMenu, "mnuGoto", "Go To Byte ...", &MemoryWindowView::mnuGotoClick);
    item(editMenu, options_.checkerName, options_.checkerCaption,
         &MemoryWindowView::checkerboardClick);
    item(editMenu, options_.invCheckerName, options_.invCheckerCaption,
         &MemoryWindowView::invCheckerboardClick);
    // The menus merge into the frame's menu bar at positions 0 and 3.
    addMergedMenu(0, fileMenu);
    addMergedMenu(3, editMenu);
}

void MemoryWindowView::connectButton(QPushButton* b, void (MemoryWindowView::*slot)()) {
    connect(b, &QPushButton::clicked, this, [this, b, slot] {
        // A click runs its handler only when isDetached does not report the button; Disable and
        // Enable fill and clear detached_.
        if (!isDetached(b))
            (this->*slot)();
    });
}

void MemoryWindowView::setRowCount(int rows) {
    // The editor gets one row fewer, never below zero: 257 gives 256 data rows.
    editor_->setDataRows(std::max(rows - 1, 0));
}

void MemoryWindowView::Disable() {
    // Large windows detach only Read All and Write All and make the hex grid take no input;
    // smaller windows detach all four read and write buttons and leave the grid usable. Verify is
    // not detached in either case.
    if (options_.large) {
        detached_ = {btnRead, btnWrite};
        stgMemory()->setBusy(true);
    } else {
        detached_ = {btnReadOne, btnRead, btnWriteOne, btnWrite};
    }
}

void MemoryWindowView::Enable() {
    detached_.clear();
    if (options_.large)
        stgMemory()->setBusy(false);
}

std::size_t MemoryWindowView::deviceSize() const {
    bool ok = false;
    // The label is read as a decimal number; an unreadable label means the whole image, and a
    // larger number is cut to the image size (32768 with a 4096-byte image gives 4096).
    const auto n = lblDeviceSize->text().toULongLong(&ok);
    return ok ? std::min<std::size_t>(n, image()->size()) : image()->size();
}

std::optional<std::uint8_t> MemoryWindowView::baseAddress() {
    const auto value = parseHexOrComplain(cmbAddress->currentText(), this);
    if (!value)
        return std::nullopt;
    if (*value > 0xFF) {
        dialogs().error(this, conversionErrorText(cmbAddress->currentText()));
        return std::nullopt;
    }
    // The low bit is cleared: "A1" gives 0xA0; values above FF get an error box and no address.
    return static_cast<std::uint8_t>(*value & 0xFE);
}

std::optional<std::size_t> MemoryWindowView::wordAddress() {
    const auto value = parseHexOrComplain(lblWordAddress->text(), this);
    if (!value)
        return std::nullopt;
    // Addresses at or past the device size are refused with an error box naming the label text.
    if (*value >= deviceSize()) {
        dialogs().error(this, QStringLiteral("Byte address 0x%1 lies beyond the device.")
                                  .arg(lblWordAddress->text()));
        return std::nullopt;
    }
    return *value;
}

bool MemoryWindowView::splitActive() const {
    return chbSplit && chbSplit->isChecked();
}

std::unique_ptr<MemoryDevice> MemoryWindowView::createDevice(std::size_t size, MemoryAccess) {
    if (!options_.makeDevice)
        return nullptr;
    return options_.makeDevice(frame()->link(), size);
}

std::unique_ptr<MemoryDevice> MemoryWindowView::prepareDevice(std::size_t first, std::size_t last,
                                                              MemoryAccess access) {
    // Windows without an address combo use base 0. Each failing step returns null; a reach problem
    // is shown in an error box here.
    std::optional<std::uint8_t> base = std::uint8_t{0};
    if (options_.addressCombo)
        base = baseAddress();
    if (!base)
        return nullptr;
    auto device = createDevice(deviceSize(), access);
    if (!device)
        return nullptr;
    device->setDeviceAddress(*base);
    device->setSplit(splitActive());
    const std::string problem = device->reachProblem(first, last);
    if (!problem.empty()) {
        dialogs().error(this, QString::fromStdString(problem));
        return nullptr;
    }
    return device;
}

void MemoryWindowView::beginProgress() {
    // A window whose progress starts from 0 shows that 0 as well.
    progress_ = options_.progressFromZero ? -1 : 0;
    frame()->beginProgress(options_.progressWidth);
}

void MemoryWindowView::stepProgress(std::size_t step, std::size_t steps) {
    // With 4 steps, progress from zero shows 0, 33, 66, 100, otherwise 25, 50, 75, 100; a single
    // step from zero shows 100 at once.
    if (options_.progressFromZero)
        setProgress(step, steps - 1);
    else
        setProgress(step + 1, steps);
}

void MemoryWindowView::showStatus(int rule, TAdapterStatus status) {
    // NoStatus shows nothing, DeviceStatus shows the device's own status, and any other rule is
    // itself the status shown.
    if (rule == MemoryViewOptions::NoStatus)
        return;
    frame()->ErrorMessage(
        rule == MemoryViewOptions::DeviceStatus ? status : static_cast<TAdapterStatus>(rule));
}

void MemoryWindowView::setProgress(std::size_t done, std::size_t total) {
    // A zero total counts as done; an unchanged percentage is skipped so the bar is not touched
    // again.
    const int percent = total ? static_cast<int>(done * 100 / total) : 100;
    if (percent == progress_)
        return;
    progress_ = percent;
    // The bar repaints itself at once when its look changes, and only then.
    if (QProgressBar* bar = frame()->pnlStatusBar->progressBar())
        bar->setValue(percent);
}

void MemoryWindowView::endProgress() {
    progress_ = -1;
    frame()->endProgress(options_.progressWidth);
}

std::unique_ptr<MemoryDevice> MemoryWindowView::prepareByte(std::size_t& address,
                                                            MemoryAccess access) {
    const auto a = wordAddress();
    if (!a)
        return nullptr;
    // The caller gets the checked address through the reference, even when the device cannot be
    // prepared.
    address = *a;
    return prepareDevice(address, address, access);
}

// Read Byte.
void MemoryWindowView::btnReadOneClick() {
    std::size_t a = 0;
    auto device = prepareByte(a, MemoryAccess::Read);
    if (!device)
        return;
    Disable();
    // In large windows, pending events run before the blocking read, so the busy state is applied
    // first.
    if (options_.large)
        QCoreApplication::processEvents();
    std::uint8_t value = 0;
    const ReadResult result = device->read(a, std::span(&value, 1));
    // Both bytes came: the byte is shown whatever the status says.
    if (result.complete)
        image()->setByte(a, value);
    Enable();
    showStatus(result.status == Status::Success ? options_.readByteSuccess
                                                : options_.readByteFailure,
               result.status);
}

// Write Byte.
void MemoryWindowView::btnWriteOneClick() {
    std::size_t a = 0;
    auto device = prepareByte(a, MemoryAccess::Write);
    if (!device)
        return;
    // The byte is taken from the image before the window is disabled, so the write uses what the
    // grid showed at the click.
    const std::uint8_t value = image()->byte(a);
    if (options_.writeByteBusy)
        Disable();
    const std::optional<std::uint32_t> cycle = writeCycle();
    const TAdapterStatus status = device->writePage(a, std::span(&value, 1));
    // The write time is waited only after a successful write, only in EEPROM windows (writeCycle
    // is empty otherwise), and only where writeByteWaits is set.
    if (status == Status::Success && cycle && options_.writeByteWaits)
        device->waitWriteTime(*cycle);
    if (options_.writeByteBusy)
        Enable();
    showStatus(status == Status::Success ? options_.writeSuccess : MemoryViewOptions::DeviceStatus,
               status);
}

// Read All.
void MemoryWindowView::btnReadClick() {
    runOnChip(&MemoryWindowView::readAll);
}

void MemoryWindowView::runOnChip(TAdapterStatus (MemoryWindowView::*operation)(MemoryDevice&)) {
    // Any operation other than readAll is treated as a write, for the access mode and for the
    // status rules.
    const bool reading = operation == &MemoryWindowView::readAll;
    auto device =
        prepareDevice(0, deviceSize() - 1, reading ? MemoryAccess::Read : MemoryAccess::Write);
    if (!device)
        return;
    // Writes always detach the buttons; Read All only when readAllBusy is set.
    const bool busy = !reading || options_.readAllBusy;
    if (busy)
        Disable();
    const TAdapterStatus status = (this->*operation)(*device);
    if (busy)
        Enable();
    const int rule =
        reading
            ? (status == Status::Success ? options_.readAllSuccess : options_.readAllFailure)
            : (status == Status::Success ? options_.writeSuccess : MemoryViewOptions::DeviceStatus);
    showStatus(rule, status);
}

TAdapterStatus MemoryWindowView::readAll(MemoryDevice& device) {
    const std::size_t size = device.geometry().blockSize;
    const std::size_t blocks = device.geometry().blocks();
    if (options_.readAllText)
        frame()->setMessage(QString::fromUtf8(options_.readAllText));
    if (options_.readAllProgress)
        beginProgress();
    TAdapterStatus status = Status::Success;
    std::vector<std::uint8_t> block(size);
    // The grids repaint once, at the end, not after every block.
    image()->holdChanges();
    for (std::size_t k = 0; k < blocks; ++k) {
        const ReadResult result = device.read(k * size, block);
        status = result.status;
        // A complete block is shown whatever its status; the loop stops after it.
        if (result.complete)
            image()->write(k * size, block);
        if (status != Status::Success)
            break;
        if (options_.readAllProgress)
            stepProgress(k, blocks);
    }
    image()->releaseChanges();
    if (options_.readAllProgress)
        endProgress();
    return status;
}

// Write All.
void MemoryWindowView::btnWriteClick() {
    runOnChip(&MemoryWindowView::writeAll);
}

TAdapterStatus MemoryWindowView::writeAll(MemoryDevice& device) {
    const MemoryGeometry& geometry = device.geometry();
    // The write uses a copy of the first geometry.size bytes, so later changes to the image do not
    // reach the write.
    const std::vector<std::uint8_t> buffer(image()->bytes().begin(),
                                           image()->bytes().begin() +
                                               static_cast<std::ptrdiff_t>(geometry.size));
    // EEPROMs are written a page at a time (a page larger than a block is written as the block)
    // with the write time after each; RAMs a block at a time without waiting.
    std::size_t page = geometry.blockSize;
    if (options_.eeprom)
        page = std::clamp<std::size_t>(cmbPageSize->currentText().toUInt(), 1, geometry.blockSize);
    const std::optional<std::uint32_t> cycle = writeCycle();
    const std::size_t pages = geometry.size / page;
    beginProgress();
    TAdapterStatus status = Status::Success;
    for (std::size_t j = 0; j < pages; ++j) {
        status = device.writePage(j * page, std::span(buffer).subspan(j * page, page));
        if (status != Status::Success)
            break;
        // Progress moves before the write time, and the write time follows every page, the last
        // one included.
        stepProgress(j, pages);
        if (cycle)
            device.waitWriteTime(*cycle);
    }
    endProgress();
    return status;
}

std::optional<std::uint32_t> MemoryWindowView::writeCycle() const {
    if (!options_.eeprom)
        return std::nullopt;
    return static_cast<std::uint32_t>(spnWriteCycle->value());
}

// Verify.
void MemoryWindowView::btnVerifyClick() {
    const Outcome result = runVerify();
    if (!result)
        return; // the box that stopped it says why
    frame()->ErrorMessage(*result == Status::Success ? Status::VerificationSuccessful : *result);
}

TAdapterStatus MemoryWindowView::Verify() {
    // A verify stopped before reading (no device, bad address) reports HardwareNotDetected.
    return runVerify().value_or(Status::HardwareNotDetected);
}

MemoryWindowView::Outcome MemoryWindowView::runVerify() {
    auto device = prepareDevice(0, deviceSize() - 1, MemoryAccess::Read);
    if (!device)
        return std::nullopt;
    const std::size_t size = device->geometry().blockSize;
    const std::size_t blocks = device->geometry().blocks();
    // The hex grid takes no input during the whole verify, so the image cannot change under the
    // comparison; large windows also detach their buttons.
    stgMemory()->setBusy(true);
    frame()->setMessage(QString::fromUtf8(options_.verifyText));
    if (options_.large)
        Disable();
    TAdapterStatus result = Status::Success;
    std::vector<std::uint8_t> block(size);
    for (std::size_t k = 0; k < blocks; ++k) {
        const ReadResult read = device->read(k * size, block);
        // Every complete block is compared, whatever its status; a reply that lacks bytes ends
        // the loop with its status (never 0: a short reply is no match).
        if (!read.complete) {
            // verifyReadFailure either passes the read's own status on or replaces it with its own
            // status.
            result = options_.verifyReadFailure == MemoryViewOptions::DeviceStatus
                         ? read.status
                         : static_cast<TAdapterStatus>(options_.verifyReadFailure);
            break;
        }
        // The first differing block stops the loop; VerifyData has already shown its box.
        result = VerifyData(k * size, block);
        if (result != Status::Success)
            break;
    }
    if (options_.large)
        Enable();
    stgMemory()->setBusy(false);
    return result;
}

TAdapterStatus MemoryWindowView::VerifyData(std::size_t first, std::span<const std::uint8_t> read) {
    const auto bytes = image()->bytes();
    const auto expected = bytes.subspan(first, read.size());
    // Compares with the image slice starting at first; example: first 0x40 and a difference at i =
    // 3 report address 0x43 with both byte values.
    const auto mismatch = std::mismatch(read.begin(), read.end(), expected.begin());
    if (mismatch.first == read.end())
        return Status::Success;
    const auto i = static_cast<std::size_t>(mismatch.first - read.begin());
    dialogs().error(this, QStringLiteral("Device failed Verify at Address 0x%1\r"
                                         "Read value=0x%2\r%3%4")
                              .arg(hexByte(static_cast<std::uint32_t>(first + i)))
                              .arg(hexByte(read[i]))
                              .arg(QString::fromUtf8(options_.verifyExpectedText))
                              .arg(hexByte(expected[i])));
    return Status::VerificationError;
}

// Editing commands.
void MemoryWindowView::btnFillClick() {
    const auto outcome =
        MemoryCommands::fill(*image(), this, fillFrom->text(), fillTo->text(), fillWith->text());
    // MemoryCommands may correct the end address; the corrected text replaces what was typed.
    if (outcome.correctedTo)
        fillTo->setText(*outcome.correctedTo);
}

void MemoryWindowView::btnCopyClick() {
    MemoryCommands::copy(*image(), this, edtCopyStart->text(), edtCopyEnd->text(),
                         edtTargetStart->text());
}

void MemoryWindowView::checkerboardClick() {
    MemoryCommands::checkerboard(*image(), false);
}

void MemoryWindowView::invCheckerboardClick() {
    MemoryCommands::checkerboard(*image(), true);
}

void MemoryWindowView::chbSplitClick() {
    const QStringList items = addressList(options_.addressItems);
    const int index = cmbAddress->currentIndex();
    // Signals are blocked so that clearing and refilling the combo does not report an index change
    // for each step.
    QSignalBlocker block(cmbAddress);
    cmbAddress->clear();
    if (chbSplit->isChecked()) {
        cmbAddress->addItems(items.mid(0, 4));
        // A split chip offers only the first four addresses; a selection outside them falls back
        // to item 0 (index 6 becomes 0). Unchecking restores the full list and keeps the index.
        cmbAddress->setCurrentIndex(index >= 0 && index < 4 ? index : 0);
    } else {
        cmbAddress->addItems(items);
        cmbAddress->setCurrentIndex(index);
    }
}

void MemoryWindowView::mnuGotoClick() {
    // The dialog gets the last byte address, deviceSize() - 1, as its limit.
    TfrmGoTo::openFor(editor_, static_cast<int>(deviceSize()) - 1, frame());
}
