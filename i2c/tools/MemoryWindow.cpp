/*
 * Builds the four memory window kinds (small and large EEPROM, small and large RAM) from one spec
 * table indexed by MemoryKind. Each spec gives MemoryWindowView its option set, including a
 * factory that makes the I2cMemory device on the adapter link. MemoryWindow keeps its spec and
 * appends Close, Close All and Exit to the view's File menu. Close All and Exit hand the work to
 * the main frame.
 */
#include "tools/MemoryWindow.h"

#include "devices/I2cMemory.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>

namespace kelmora {

namespace {

// The geometry flag is true only for 65536 bytes, the size of the one launcher row that shows the
// split option.
std::unique_ptr<MemoryDevice> i2cMemory(AdapterLink& link, std::size_t size) {
    return std::make_unique<I2cMemory>(link, I2cMemory::geometryFor(size, size == 65536));
}

// The large RAM window reads the answer to each block it writes as one byte.
std::unique_ptr<MemoryDevice> largeRam(AdapterLink& link, std::size_t size) {
    // Unlike i2cMemory, this passes no 65536 flag to geometryFor.
    return std::make_unique<I2cMemory>(link, I2cMemory::geometryFor(size), 1);
}

// What the two large windows share.
MemoryViewOptions large(MemoryViewOptions options) {
    // Takes the options by value and overwrites these names, captions and hints whatever the
    // caller set. It applies to both large kinds, so it also sets four-digit addresses.
    options.large = true;
    options.addressDigits = 4;
    options.fillFromName = "edtFillFrom";
    options.fillToName = "edtFillTo";
    options.fillWithName = "edtFillWith";
    options.saveAsName = "mnuEESaveAs";
    options.checkerName = "mnuCheckerboard";
    options.invCheckerName = "mnuInvCheckerboard";
    options.checkerCaption = "Fill with Checkerboard Pattern";
    options.invCheckerCaption = "Fill with Inverted Checkerboard Pattern";
    options.readAllHint = "Read entire EEPROM";
    options.writeAllHint = "Write entire EEPROM";
    options.verifyHint = "Verify EE contents against data in grid";
    // A caller's factory wins, which is how the large RAM row gets largeRam. The large EEPROM row
    // sets none, so it falls back to i2cMemory.
    if (!options.makeDevice)
        options.makeDevice = i2cMemory;
    return options;
}

// memoryWindowSpec indexes this array by the kind's integer value, so the rows must stay in
// MemoryKind order. Every view field not named here takes its MemoryViewOptions default.
const MemoryWindowSpec specs[] = {
    {.kind = MemoryKind::SmallEE,
     .view = {.className = "TfrmSmallEE",
              .eeprom = true,
              .copyDigits = 2,
              .readAllHint = "Read entire EEPROM",
              .writeAllHint = "Write entire EEPROM",
              .verifyHint = "Verify EE contents against data in grid",
              .upcaseAddressOnExit = true,
              .verifyText = "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>",
              .writeByteBusy = false,
              .fileCommandsClearMessage = false,
              .memSetsPageAndTime = true,
              .makeDevice = i2cMemory}},
    {.kind = MemoryKind::SmallRAM,
     .view = {.className = "TfrmSmallRAM",
              .readAllHint = "Read entire RAM",
              .writeAllHint = "Write entire RAM",
              .verifyHint = "Verify RAM contents against data in grid",
              .startAddressItem = 4,
              .readAllProgress = true,
              .verifyText = "<FONT color=\"clBlack\"> Verifying ... please wait</FONT>",
              .memSelectsAddressItem = false,
              .makeDevice = i2cMemory}},
    {.kind = MemoryKind::LargeEE,
     .view =
         large({.className = "TfrmEEPROM",
                .eeprom = true,
                .splitOption = true,
                .upcaseAddressOnExit = true,
                .readAllText = "<FONT color=\"clBlack\">Reading eeprom...please wait</FONT>",
                .verifyText =
                    "<P align=\"center\"><FONT color=\"clBlack\"> Verifying...please wait</FONT>",
                .memSetsPageAndTime = true})},
    {.kind = MemoryKind::LargeRAM,
     .view = large({.className = "TfrmLargeRAM",
                    .readAllProgress = true,
                    .verifyText = "<P align=\"center\"><FONT color=\"clBlack\">Verifying...please "
                                  "wait</FONT>",
                    .makeDevice = largeRam})},
};

} // namespace

// The kind must be one of the four listed above. The reference points into the static table.
const MemoryWindowSpec& memoryWindowSpec(MemoryKind kind) {
    return specs[static_cast<int>(kind)];
}

// The base gets only the view options, while config_ keeps the whole spec. The close items come
// after the base constructor, because they are added to the base's fileMenu.
MemoryWindow::MemoryWindow(MainFrame* frame, MemoryKind kind)
    : MemoryWindowView(frame, memoryWindowSpec(kind).view), config_(memoryWindowSpec(kind)) {
    buildCloseItems();
}

void MemoryWindow::buildCloseItems() {
    // Appends each action after whatever the base put in the File menu, gives it its objectName
    // and connects triggered to the slot. The three calls below fix the menu order.
    auto item = [this](const char* name, const char* caption, void (MemoryWindow::*slot)()) {
        QAction* action = fileMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item("mnuClose", "Close", &MemoryWindow::mnuCloseClick);
    item("mnuCloseAll", "Close All", &MemoryWindow::mnuCloseAllClick);
    item("mnuExit", "E&xit", &MemoryWindow::mnuExitClick);
}

// Window.
void MemoryWindow::mnuCloseClick() {
    // Closes only this window.
    closeWindow();
}

void MemoryWindow::mnuCloseAllClick() {
    // The frame closes every child window, this one included.
    frame()->fileCloseAll();
}

void MemoryWindow::mnuExitClick() {
    // Leaves the program through the frame's own exit path.
    frame()->fileExit();
}

} // namespace kelmora
