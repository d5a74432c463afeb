/*
 * Programs an SPI flash straight from a file, without holding an image of the chip. Open checks
 * the chosen file against the chip size from lblDeviceSize and keeps only its name and size. Write
 * All reopens the file, refuses it if its size changed, and streams it page by page while the
 * status-bar progress bar advances. Verify reads the chip in 256-byte blocks and stops at the
 * first byte that differs from the file. The busy_ flag set by Disable and cleared by Enable is
 * what keeps a second Write All from starting while one runs.
 */
#include "tools/LargeFlash.h"

#include "devices/SpiMemoryDevice.h"
#include "images/ImageDialogs.h"
#include "images/SafeFile.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace pardune {

QPointer<TfrmLargeFlash> frmLargeFlash;

namespace {
// Passed to both beginProgress and endProgress, so the status panel gets back the same width it
// gave.
constexpr int ProgressWidth = 220;
// Chip read and compare unit of Verify: a 1000-byte file gives 4 blocks, and the last one compares
// only bytes 768..999 (232 bytes).
constexpr std::size_t VerifyBlock = 256;
const char* const NotSpecified = "Data file not specified";

// Takes the view's explicit length, so the text need not end in a null byte.
QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* valueLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

TfrmLargeFlash::TfrmLargeFlash(MainFrame* frame)
    : DeviceWindow(frame, Options{.resetOnActivate = true,
                                  .hexKeyFilter = true,
                                  .disableMenusWhenLast = false,
                                  .openMaximized = true}) {
    setObjectName(QStringLiteral("frmLargeFlash"));
    setCaption(QStringLiteral("SPI Flash Programmer"));
    buildControls();
    buildMenus();
    // FormCreate.
    cmbPageSize->setCurrentIndex(0);
}

void TfrmLargeFlash::buildControls() {
    auto* device = new QGroupBox(QStringLiteral("Device Information"), this);
    auto* deviceForm = new QFormLayout(device);
    // Starts as "0"; deviceSize() parses this label's text, so the label is where the chip size is
    // kept for geometry and for the file-size limit.
    lblDeviceSize = valueLabel("lblDeviceSize", "0", device);
    deviceForm->addRow(QStringLiteral("Device Size (B):"), lblDeviceSize);
    cmbPageSize = new QComboBox(device);
    cmbPageSize->setObjectName(QStringLiteral("cmbPageSize"));
    // btnWriteClick parses the current text with toUInt, so every item must stay a plain decimal
    // page size.
    cmbPageSize->addItems({QStringLiteral("64"), QStringLiteral("128"), QStringLiteral("256")});
    deviceForm->addRow(QStringLiteral("Page Size"), cmbPageSize);
    spnCycleTime = new QSpinBox(device);
    spnCycleTime->setObjectName(QStringLiteral("spnCycleTime"));
    // Milliseconds waited after each page by waitWriteTime; 0 means no wait.
    spnCycleTime->setRange(0, 100);
    spnCycleTime->setValue(5);
    deviceForm->addRow(QStringLiteral("Write Time (ms)"), spnCycleTime);

    auto* file = new QGroupBox(QStringLiteral("File Information"), this);
    auto* fileForm = new QFormLayout(file);
    lblFileName = valueLabel("lblFileName", "-", file);
    lblFileLocation = valueLabel("lblFileLocation", "-", file);
    // Matches the 200-pixel width that mnuOpenClick passes to shortenedFolder for this label.
    lblFileLocation->setMinimumWidth(200);
    lblFileSize = valueLabel("lblFileSize", "0", file);
    fileForm->addRow(QStringLiteral("File name :"), lblFileName);
    fileForm->addRow(QStringLiteral("File location :"), lblFileLocation);
    fileForm->addRow(QStringLiteral("File Size (B) :"), lblFileSize);

    // Bulk erase is enabled here; its hint goes on the edit, and the button gets none.
    instructions = new InstructionSet(frame(), true,
                                      {.wrdi = "Reset Write Enable Latch",
                                       .read = "Read Op Code",
                                       .write = "Write/Program Op Code",
                                       .bulkErase = "",
                                       .bulkEraseEdit = "Erase All Sectors in Memory Array"},
                                      this);

    grpWrite = new QGroupBox(this);
    grpWrite->setObjectName(QStringLiteral("grpWrite"));
    auto* buttons = new QHBoxLayout(grpWrite);
    btnWrite = new QPushButton(QStringLiteral("Write All"), grpWrite);
    btnWrite->setObjectName(QStringLiteral("btnWrite"));
    btnVerify = new QPushButton(QStringLiteral("Verify"), grpWrite);
    btnVerify->setObjectName(QStringLiteral("btnVerify"));
    buttons->addWidget(btnWrite);
    buttons->addWidget(btnVerify);
    // The busy check drops a Write All click while a write is running; Verify's button has no such
    // check.
    connect(btnWrite, &QPushButton::clicked, this, [this] {
        if (!busy_)
            btnWriteClick();
    });
    connect(btnVerify, &QPushButton::clicked, this, &TfrmLargeFlash::btnVerifyClick);
    // A click on the free area of the group box runs Write All as well.
    grpWrite->installEventFilter(this);

    auto* left = new QVBoxLayout;
    left->addWidget(device);
    left->addWidget(file);
    left->addWidget(grpWrite);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(instructions);
    right->addStretch();
    layout->addLayout(right);
    layout->addStretch();
}

void TfrmLargeFlash::buildMenus() {
    // Adds a named action to the menu and connects its triggered signal to a member slot of this
    // window.
    auto item = [this](QMenu* menu, const char* name, const char* caption,
                       void (TfrmLargeFlash::*slot)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    fileMenu = new QMenu(QStringLiteral("File"), this);
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    item(fileMenu, "mnuOpen", "Open", &TfrmLargeFlash::mnuOpenClick);
    item(fileMenu, "mnuClose", "Close", &TfrmLargeFlash::mnuCloseClick);
    item(fileMenu, "mnuCloseAll", "Close All", &TfrmLargeFlash::mnuCloseAllClick);
    fileMenu->addSeparator();
    item(fileMenu, "mnuExit", "E&xit", &TfrmLargeFlash::mnuExitClick);
    editMenu = new QMenu(QStringLiteral("Edit"), this);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    QAction* erase = editMenu->addAction(QStringLiteral("Erase entire device"));
    erase->setObjectName(QStringLiteral("mnuErase"));
    // The menu item runs the instruction set's own bulk-erase handler, so it sends exactly what
    // the BE button sends.
    connect(erase, &QAction::triggered, instructions, &InstructionSet::btnWriteBEClick);
    addMergedMenu(0, fileMenu);
    addMergedMenu(3, editMenu);
}

// Watches only grpWrite itself. It swallows every mouse release on it, but only an unmodified
// left-button release while not busy starts Write All.
bool TfrmLargeFlash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grpWrite && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !busy_)
            btnWriteClick();
        return true;
    }
    return DeviceWindow::eventFilter(watched, event);
}

// Drops leading folders one at a time until the text fits. For example "/home/a/b/c" splits into
// "", home, a, b, c; the root becomes "/", and the tries are "/.../a/b/c", then "/.../b/c".
QString TfrmLargeFlash::shortenedFolder(const QString& folder, const QLabel* label, int width) {
    const QFontMetrics metrics(label->font());
    const QString native = QDir::toNativeSeparators(folder);
    if (metrics.horizontalAdvance(native) <= width)
        return native;
    const QChar separator = QDir::separator();
    QStringList parts = native.split(separator);
    // parts[0] is the root ("" for "/", "C:" on Windows); the last folder stays to the end.
    const QString root = parts.takeFirst() + separator;
    // Stops at one part, so the last folder is never dropped.
    while (parts.size() > 1) {
        parts.removeFirst();
        const QString candidate = root + QStringLiteral("...") + separator + parts.join(separator);
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Returned even when it is still wider than `width`.
    return root + QStringLiteral("...") + separator + parts.join(separator);
}

std::size_t TfrmLargeFlash::deviceSize() const {
    // Non-numeric text parses as 0.
    return lblDeviceSize->text().toULongLong();
}

void TfrmLargeFlash::Disable() {
    // Only the flag changes; no control is disabled, so callers have to check busy_ or isBusy().
    busy_ = true;
}

void TfrmLargeFlash::Enable() {
    busy_ = false;
}

// Open.
void TfrmLargeFlash::mnuOpenClick() {
    frame()->ResetWarning();
    // The table gives this window's dialog title, filter and the kinds of file it does not read.
    const MemImage::WindowFiles& table =
        *MemImage::findWindowFiles(MemImage::Program::Pardune, "TfrmLargeFlash");
    FileDialogSpec dialog;
    dialog.title = text(table.openTitle);
    dialog.filter = text(table.filter);
    // Starts as "hex", which is turned away below, and becomes "bin" after the first accepted
    // file.
    dialog.defaultExt = openDefaultExt_;
    dialog.fileMustExist = true;
    const FileDialogResult chosen = dialogs().openFile(this, dialog);
    if (!chosen.accepted())
        return;
    // A .hex file holds text: written as it is, the chip would hold its characters.
    if (const std::string why = MemImage::notReadHere(table, chosen.fileName.toStdString());
        !why.empty()) {
        dialogs().error(this, SafeFile::notOpenedText(chosen.fileName, text(why)));
        return;
    }
    // Only a regular file the chip can hold is taken; anything else is refused at once, before a
    // byte is read, and the window keeps the file it had.
    QFile probe;
    // Probed only for its kind and size, then closed; Write All and Verify reopen it by name.
    const SafeFile::Opened opened = openFile(chosen.fileName, probe);
    if (!opened.ok()) {
        dialogs().error(this, opened.message);
        return;
    }
    probe.close();
    openDefaultExt_ = QStringLiteral("bin");
    setCaption(chosen.fileName);
    DataFileName = chosen.fileName;
    const QFileInfo info(chosen.fileName);
    lblFileName->setText(info.fileName());
    lblFileLocation->setText(shortenedFolder(info.absolutePath(), lblFileLocation, 200));
    // The size is kept as text; openDataFile compares the next open against exactly this string.
    lblFileSize->setText(QString::number(opened.fileSize));
}

SafeFile::Opened TfrmLargeFlash::openFile(const QString& path, QFile& file) const {
    // The chip size is the upper limit, so a file larger than the chip is refused.
    return SafeFile::open(path, static_cast<qint64>(deviceSize()), file);
}

// Opens the file again each time. If the size changed since Open (say 4096 bytes then, 4000 now),
// "4000" does not equal "4096", so the error box is shown and nothing is sent.
bool TfrmLargeFlash::openDataFile(QFile& file) {
    if (DataFileName.isEmpty()) {
        dialogs().inform(this, QString::fromLatin1(NotSpecified));
        return false;
    }
    const SafeFile::Opened opened = openFile(DataFileName, file);
    if (!opened.ok()) {
        dialogs().error(this, opened.message);
        return false;
    }
    if (QString::number(opened.fileSize) != lblFileSize->text()) {
        dialogs().error(this,
                        QStringLiteral("%1 is no longer %2 bytes long; open it again.")
                            .arg(QDir::toNativeSeparators(DataFileName), lblFileSize->text()));
        return false;
    }
    return true;
}

// Write All.
void TfrmLargeFlash::btnWriteClick() {
    QFile file;
    if (!openDataFile(file))
        return;
    // Checked after the file, so a bad opcode edit shows its own box and returns with the file
    // just closed.
    const auto opcodes = instructions->opcodes(MemoryAccess::Write);
    if (!opcodes)
        return;
    const std::uint32_t writeCycle = static_cast<std::uint32_t>(spnCycleTime->value());
    const std::size_t page = cmbPageSize->currentText().toUInt();
    // Reached only if the page combo text does not parse as a number.
    if (page == 0)
        return;
    Disable();
    frame()->beginProgress(ProgressWidth);
    QProgressBar* bar = frame()->pnlStatusBar->progressBar();
    SpiMemoryDevice device(frame()->link(), SpiMemoryDevice::geometryFor(deviceSize()), *opcodes);
    // The size comes from the label, which openDataFile has just checked against the file on disk.
    const std::size_t size = lblFileSize->text().toULongLong();
    // Rounds up: 1000 bytes with 256-byte pages gives 4 pages, the last one 232 bytes long (see
    // wanted).
    const std::size_t pages = (size + page - 1) / page;
    // A finished loop reports this status; nullopt marks the short-file case, whose box has
    // already been shown.
    std::optional<TAdapterStatus> status = Status::SpiTransmissionComplete;
    std::vector<std::uint8_t> bytes(page);
    std::size_t written = 0;
    SafeFile::BufferedReader in(file);
    for (std::size_t j = 0; j < pages; ++j) {
        const std::size_t wanted = std::min(page, size - j * page);
        const qint64 n = in.read(reinterpret_cast<char*>(bytes.data()), qint64(wanted));
        if (n != qint64(wanted)) {
            // The file ended (or failed) before the size it had when it was chosen: that is
            // no fault of the adapter, and no page of it is sent short.
            fileEndedEarly(file, written + std::size_t(std::max<qint64>(n, 0)), written, size);
            status.reset();
            break;
        }
        // The last page is sent with only its `wanted` bytes, so nothing past the file's end is
        // written.
        if (device.writePage(j * page, std::span(bytes).first(wanted)) != Status::Success) {
            status = Status::HardwareNotDetected;
            break;
        }
        written += wanted;
        if (pages > 1 && bar)
            bar->setValue(static_cast<int>(j * 100 / (pages - 1)));
        // The write time is waited after every page, the last one included.
        device.waitWriteTime(writeCycle);
    }
    file.close();
    // Success is reported through ErrorMessage too, as SpiTransmissionComplete.
    if (status)
        frame()->ErrorMessage(*status);
    else
        frame()->setMessage(QString());
    frame()->endProgress(ProgressWidth);
    Enable();
}

void TfrmLargeFlash::fileEndedEarly(const QFile& file, std::size_t got, std::size_t written,
                                    std::size_t size) {
    const QString name = QFileInfo(DataFileName).fileName();
    // The last address written is written - 1, because the write starts at 0.
    const QString what = written == 0 ? QStringLiteral("nothing was written to the chip")
                                      : QStringLiteral("its first %1 bytes were written to the "
                                                       "chip (to address 0x%2)")
                                            .arg(written)
                                            .arg(hexByte(static_cast<std::uint32_t>(written - 1)));
    // A file error set by the read tells "could not be read" apart from a plain early end of file.
    const QString why = file.error() != QFileDevice::NoError
                            ? QStringLiteral("could not be read after %1 of its %2 bytes (%3)")
                                  .arg(got)
                                  .arg(size)
                                  .arg(file.errorString())
                            : QStringLiteral("ended after %1 of its %2 bytes").arg(got).arg(size);
    dialogs().error(this, QStringLiteral("%1 %2; %3.").arg(name, why, what));
}

// Verify.
void TfrmLargeFlash::btnVerifyClick() {
    // Only Success is turned into VerificationSuccessful; every other status is passed on
    // unchanged.
    const TAdapterStatus result = Verify();
    frame()->ErrorMessage(result == Status::Success ? Status::VerificationSuccessful : result);
}

TAdapterStatus TfrmLargeFlash::Verify() {
    // A file of 0 bytes is refused here just like one never chosen.
    if (lblFileSize->text() == QLatin1String("0") || DataFileName.isEmpty()) {
        dialogs().inform(this, QString::fromLatin1(NotSpecified));
        return Status::VerificationNotCompleted;
    }
    QFile file;
    if (!openDataFile(file))
        return Status::VerificationNotCompleted;
    const auto read = instructions->opcodes(MemoryAccess::Read);
    if (!read)
        return Status::VerificationNotCompleted;
    frame()->setMessage(QStringLiteral("<P align=\"center\"><BODY bgcolor=\"clYellow\"><FONT "
                                       "color=\"clBlack\"> Verifying...please wait</FONT>"));
    // Only sets the busy flag; Verify neither checks busy_ nor starts a progress bar.
    Disable();
    SpiMemoryDevice device(frame()->link(), SpiMemoryDevice::geometryFor(deviceSize()), *read);
    // Equal to the label's size, which openDataFile has just checked.
    const std::size_t size = static_cast<std::size_t>(file.size());
    const std::size_t blocks = (size + VerifyBlock - 1) / VerifyBlock;
    std::vector<std::uint8_t> chip(VerifyBlock);
    std::vector<std::uint8_t> bytes(VerifyBlock);
    TAdapterStatus result = Status::Success;
    SafeFile::BufferedReader in(file);
    for (std::size_t k = 0; k < blocks; ++k) {
        // Always reads a full block from the chip, even past the file's end in the last block;
        // only the first n bytes are compared.
        if (!device.read(k * VerifyBlock, chip).complete) {
            frame()->ErrorMessage(Status::HardwareNotDetected);
            result = Status::HardwareNotDetected;
            break;
        }
        const qint64 n =
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(VerifyBlock));
        // An empty read means the file ran out before the block count taken from its size.
        if (n <= 0) {
            // The file ended early: the bytes that were not compared are no match.
            result = Status::VerificationNotCompleted;
            break;
        }
        // Stops at the first block with a difference; VerifyData has already shown the address and
        // both values.
        result =
            VerifyData(std::span(bytes).first(static_cast<std::size_t>(n)), chip, k * VerifyBlock);
        if (result != Status::Success)
            break;
    }
    file.close();
    Enable();
    return result;
}

TAdapterStatus TfrmLargeFlash::VerifyData(std::span<const std::uint8_t> file,
                                          std::span<const std::uint8_t> chip, std::size_t address) {
    // address + i gives the chip address of each byte, since block k starts at k * 256.
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (chip[i] == file[i])
            continue;
        dialogs().error(this, QStringLiteral("Device failed Verify at Address 0x%1\r"
                                             "Read value=0x%2\rExpected value=0x%3")
                                  .arg(hexByte(static_cast<std::uint32_t>(address + i)))
                                  .arg(hexByte(chip[i]))
                                  .arg(hexByte(file[i])));
        return Status::VerificationError;
    }
    return Status::Success;
}

// Window.
void TfrmLargeFlash::mnuCloseClick() {
    closeWindow();
}

void TfrmLargeFlash::mnuCloseAllClick() {
    frame()->fileCloseAll();
}

void TfrmLargeFlash::mnuExitClick() {
    frame()->fileExit();
}

} // namespace pardune
