/*
 * Builds the options of the three SPI memory windows and the window class they share. Each
 * window's options start as the fields given in its entry of a table indexed by SpiMemoryKind. For
 * the two larger kinds, large() then adds its fields. Last, spi() adds the fields all three share,
 * and a helper's assignment overwrites any field the entry also gives. The constructor looks its
 * entry up once, keeps a reference to it, and adds the instruction set, a second byte-address
 * label and three File menu items to the shared memory view. When the view asks for a device, the
 * instruction set's opcodes for that access decide whether one is made.
 */
#include "tools/SpiMemoryWindow.h"

#include "devices/SpiMemoryDevice.h"
#include "ui/frame/MainFrame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace pardune {

namespace {

// The adapter's status for a finished SPI transmission, taken as the success status of every
// window's writes and of some entries' reads.
constexpr int Complete = Status::SpiTransmissionComplete;

// What the three windows share.
MemoryViewOptions spi(MemoryViewOptions o) {
    // Takes the options by value and returns the changed copy, so each table entry can wrap its
    // own designated initializer in it.
    o.program = MemImage::Program::Pardune;
    o.eeprom = true;
    o.addressCombo = false;
    o.readAllHint = "Read entire EEPROM";
    o.writeAllHint = "Write entire EEPROM";
    o.verifyHint = "Verify EE contents against data in grid";
    o.verifyExpectedText = "Expected value=0x";
    o.memSelectsAddressItem = false;
    o.memSetsPageAndTime = true;
    o.writeTimeName = "spnCycleTime";
    o.writeTimeCaption = "Write Time (ms)";
    o.fillFromStart = "0";
    o.fillToStart = "F";
    o.progressWidth = 220;
    // All three windows count a write as done on the transmission-complete status.
    o.writeSuccess = Complete;
    // Write Byte leaves the write cycle to the user's next click.
    o.writeByteWaits = false;
    o.deviceSizeCaption = "Device Size:";
    o.navigationPanels = true;
    return o;
}

// The two windows with two and three address bytes.
MemoryViewOptions large(MemoryViewOptions o) {
    // Sets the fields shared by the two-byte and three-byte windows, then hands the copy to spi(),
    // whose assignments come last; the two helpers set no field in common.
    o.large = true;
    // Four hex digits for addresses and copy edits; the small window's entry asks for two copy
    // digits instead.
    o.addressDigits = 4;
    o.copyDigits = 4;
    o.saveAsName = "mnuEESaveAs";
    o.checkerName = "mnuCheckerboard";
    o.invCheckerName = "mnuInvCheckerboard";
    o.checkerCaption = "Fill with Checkerboard Pattern";
    o.invCheckerCaption = "Fill with Inverted Checkerboard Pattern";
    o.startPageSizeItem = 0;
    o.readAllBusy = false;
    o.writeByteBusy = false;
    o.progressFromZero = true;
    o.verifyText = "<P align=\"center\"><BODY bgcolor=\"clYellow\"><FONT color=\"clBlack\"> "
                   "Verifying...please wait</FONT>";
    // Overwrites any readAllFailure an entry gives; neither larger entry gives one.
    o.readAllFailure = Status::HardwareNotDetected;
    // The fill edits have no exit handler here: "Fill with" is taken as typed.
    o.completeFillWith = false;
    return spi(o);
}

// Entries must stay in the order of SpiMemoryKind's values, since spiMemoryWindowSpec indexes this
// array by the enum cast to int: SmallEE 0, EEPROM 1, ThreeByte 2.
const SpiMemoryWindowSpec specs[] = {
    {.kind = SpiMemoryKind::SmallEE,
     .view = spi({.className = "TfrmSmallEE",
                  .copyDigits = 2,
                  .verifyText = "<P align=\"center\"><BODY bgcolor=\"clYellow\"><FONT "
                                "color=\"clBlack\">Verifying ... please wait</FONT>",
                  .fillButtonName = "btnFillBuffer",
                  .fileCommandsClearMessage = false,
                  .pageSizeItems = "8 16 32 64",
                  .completeFillRange = true,
                  .hexSelectsText = false,
                  .readByteSuccess = Complete,
                  .readAllSuccess = Complete,
                  .readAllFailure = Status::VerificationError,
                  .verifyReadFailure = Status::VerificationError}),
     .bulkErase = false},
    {.kind = SpiMemoryKind::EEPROM,
     .view = large({.className = "TfrmEEPROM",
                    .readAllText = "<P align=\"left\"><BODY bgcolor=\"clYellow\"><FONT "
                                   "color=\"clBlack\"> Reading eeprom...please wait</FONT>",
                    .pageSizeItems = "8 16 32 64 128 256",
                    .writeTimeStart = 5,
                    .columnWidth = 20,
                    .readByteSuccess = MemoryViewOptions::NoStatus,
                    .readByteFailure = MemoryViewOptions::NoStatus,
                    .readAllSuccess = Complete}),
     .bulkErase = false},
    {.kind = SpiMemoryKind::ThreeByte,
     .view = large({.className = "Tfrm3saEEPROM",
                    .readAllProgress = true,
                    .pageSizeItems = "16 32 64 128 256",
                    .writeTimeStart = 10,
                    .wordAddressStart = "00000",
                    .textGrid = false,
                    .copyCommands = false,
                    .gotoCommand = false,
                    .rowHeaderWidth = 44,
                    .columnWidth = 20,
                    .readByteFailure = Status::NoHardwareConnected}),
     .bulkErase = true},
};

} // namespace

const SpiMemoryWindowSpec& spiMemoryWindowSpec(SpiMemoryKind kind) {
    // No range check: only the three enumerators give valid indexes.
    return specs[static_cast<int>(kind)];
}

// The base view is built from the same entry's options before config_ is bound; config_ refers
// into the static table, so it stays valid for the window's whole life.
SpiMemoryWindow::SpiMemoryWindow(MainFrame* frame, SpiMemoryKind kind)
    : MemoryWindowView(frame, spiMemoryWindowSpec(kind).view), config_(spiMemoryWindowSpec(kind)) {
    // The instruction set on "Device Setup", after the size, page size and write time.
    QVBoxLayout* setup = controlColumn(ControlPanel::DeviceSetup);
    // The instruction set gets the entry's bulkErase flag, true only for the three-byte kind.
    instructions = new InstructionSet(frame, config_.bulkErase, {}, setup->parentWidget());
    // Inserted before the column's last item, so that item stays at the bottom.
    setup->insertWidget(setup->count() - 1, instructions);
    // The byte address again on "Edit", above the fill and copy edits.
    QVBoxLayout* edit = controlColumn(ControlPanel::Edit);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Byte Address=0x"), edit->parentWidget()));
    // Starts with the first label's current text and is then registered with the editor below,
    // next to lblWordAddress.
    lblWordAddress2 = new QLabel(lblWordAddress->text(), edit->parentWidget());
    lblWordAddress2->setObjectName(QStringLiteral("lblWordAddress2"));
    row->addWidget(lblWordAddress2);
    row->addStretch();
    edit->insertLayout(0, row);
    editor()->addAddressLabel(lblWordAddress2);
    // Fitted after both insertions, since the Device Setup and Edit columns have each grown.
    fitControlPanel();

    // Adds a File menu action with an object name, connected to one of this class's slots; the
    // order of the calls below is the menu order.
    auto item = [this](const char* name, const char* caption, void (SpiMemoryWindow::*slot)()) {
        QAction* action = fileMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item("mnuClose", "Close", &SpiMemoryWindow::mnuCloseClick);
    item("mnuCloseAll", "Close All", &SpiMemoryWindow::mnuCloseAllClick);
    // Only the three-byte window separates Exit from the two close items.
    if (config_.kind == SpiMemoryKind::ThreeByte)
        fileMenu->addSeparator();
    item("mnuExit", "E&xit", &SpiMemoryWindow::mnuExitClick);
}

std::unique_ptr<MemoryDevice> SpiMemoryWindow::createDevice(std::size_t size, MemoryAccess access) {
    // No opcodes for this access means no device, and the view gets null.
    const auto opcodes = instructions->opcodes(access);
    if (!opcodes)
        return nullptr;
    // The device goes over the frame's adapter link, with the geometry for the chosen size and the
    // instruction set's opcodes.
    return std::make_unique<SpiMemoryDevice>(frame()->link(), SpiMemoryDevice::geometryFor(size),
                                             *opcodes);
}

// Closes only this window; Close All and Exit below act through the main frame.
void SpiMemoryWindow::mnuCloseClick() {
    closeWindow();
}

void SpiMemoryWindow::mnuCloseAllClick() {
    frame()->fileCloseAll();
}

void SpiMemoryWindow::mnuExitClick() {
    frame()->fileExit();
}

} // namespace pardune
