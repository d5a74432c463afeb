/*
 * Runs the program's main window on top of MainFrame: it builds the File, Device, Options, Window
 * and Help menus and the status bar's right-click menu, and keeps the status bar in step with the
 * USB adapter. When an adapter attaches, DeviceAttachMessage asks for its status to load the SCL
 * dividers, clock and supply states. askIgnoreAck then asks for the firmware revision and the
 * ignore-acknowledge mode. Replies go through ask into CommandReply, which each query overwrites.
 * The I2C byte and array read calls, and the byte write, forward to the link's routines and pass
 * each status to ErrorMessage. I2CFrequency, I2SCLH and I2SCLL are shared with the bit-rate
 * dialog, which edits them.
 */
#include "shell/Main.h"

#include "link/Frames.h"
#include "link/I2cRoutines.h"
#include "link/Transaction.h"
#include "shell/About.h"
#include "shell/Bitrate.h"
#include "shell/Warning.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/FrameSteps.h"
#include "ui/frame/MenuItems.h"
#include "ui/frame/SlateClassico.h"
#include "ui/frame/SupplyItems.h"
#include "ui/frame/WebUpdate.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

#include <algorithm>

namespace kelmora {

// Set by the constructor to the window being built.
QPointer<TfrmMain> frmMain;

namespace {
// Indices of the status bar panels written here; double-clicking panels 3 and 4 switches the
// supplies.
enum Panel { MessagePanel = 0, HardwarePanel = 2, ClockPanel = 5 };

// Gives the submenu an object name; deviceMenu finds it by caption instead.
QMenu* subMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}
} // namespace

// Sets the theme, the title used in captions and the window icon for the whole application.
void prepareKelmoraApplication(QApplication& application) {
    applySlateClassico(application);
    // Not Qt's display name: the platform would append it to every caption.
    setApplicationTitle(QStringLiteral("Kelmora Caldrin"));
    // The program's own icon, not the toolkit's, in every title bar and system menu.
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/kelmora.png")));
}

// frmMain points at the window from the start of construction. The power confirmation goes to
// setUpProgram as a callback that shows dlgWarning with warningSpec. FormCreate comes last because
// it relabels Help items that buildMenus creates.
TfrmMain::TfrmMain(UsbKit* kit, QWidget* parent)
    : MainFrame(kit, i2cStatusTable(), i2cPanels(), parent) {
    frmMain = this;
    setUpProgram({QStringLiteral("Kelmora"), QLatin1String(UpdateDescriptionPath),
                  QStringLiteral(PROJECT_VERSION_STRING), QLatin1String(Organisation),
                  QLatin1String(Application)},
                 [this] { return confirmPowerWith(dlgWarning, *this, warningSpec); });
    buildMenus();
    buildStatusBarMenu();
    resize(1024, 720);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// Defaults the clock to 100 kHz with dividers 40 and 40, the pair that busClockKHz maps to 100
// (8000 / 80).
void TfrmMain::FormCreate() {
    setCaption(QStringLiteral("Kelmora (64-bit)"));
    mnuUpdate->setText(QStringLiteral("Update Kelmora"));
    mnuUsersGuide->setText(QStringLiteral("Open Software User's Guide"));
    mnuQuickStartGuide->setText(QStringLiteral("Getting Started Guide"));
    for (QAction* document :
         {mnuUsersGuide, mnuOpenHardwareManual, mnuQuickStartGuide, mnuDLLUsersManual})
        document->setVisible(true);
    I2CFrequency = 100;
    I2SCLH = 40;
    I2SCLL = 40;
    // The tooltip's three double-click actions are those that pnlStatusBarPanelDblClick handles
    // for panels 3, 4 and 5.
    pnlStatusBar->setToolTip(
        QStringLiteral("Double-click 3.3V to turn on/off 3.3V power\r\n"
                       "Double-click 5V to turn on/off 5V power\r\n"
                       "Double-click the frequency panel to change frequency"));
}

void TfrmMain::buildMenus() {
    File1 = namedMenu(this, "File1", QStringLiteral("&File"));
    mnuClose = namedItem(File1, "mnuClose", QStringLiteral("Close"), false);
    mnuCloseAll = namedItem(File1, "mnuCloseAll", QStringLiteral("Close All"), false);
    File1->addSeparator();
    mnuExit = namedItem(File1, "mnuExit", QStringLiteral("Exit"));
    connect(mnuClose, &QAction::triggered, this, &TfrmMain::mnuCloseClick);
    connect(mnuCloseAll, &QAction::triggered, this, &TfrmMain::mnuCloseAllClick);
    connect(mnuExit, &QAction::triggered, this, &TfrmMain::ExitClick);

    Device = namedMenu(this, "Device", QStringLiteral("&Device"));
    buildDeviceMenu();

    mnuOptions = namedMenu(this, "mnuOptions", QStringLiteral("Options"));
    BitRate = namedItem(mnuOptions, "BitRate", QStringLiteral("I\u00b2C Frequency "));
    connect(BitRate, &QAction::triggered, this, &TfrmMain::BitRateClick);
    mnuOptions->addSeparator();
    // These supply items are the ones whose checks mnuPopUpOptionsPopup copies into the status bar
    // popup.
    mnuOptions->addAction(mnu3VPower);
    mnuOptions->addAction(mnu5VPower);
    mnuOptions->addSeparator();
    mnuIgnoreAck =
        namedItem(mnuOptions, "mnuIgnoreAck", QStringLiteral("Ignore Acknowledge"), false);
    // Checkable, but its check is set by code: mnuIgnoreAckClick flips it, and askIgnoreAck sets
    // it from the adapter's answers.
    mnuIgnoreAck->setCheckable(true);
    connectClick(mnuIgnoreAck, this, [this] { mnuIgnoreAckClick(); });
    mnuOptions->addSeparator();
    mnuDevice1 = namedItem(mnuOptions, "mnuDevice1", QStringLiteral("No device connected"), false);
    mnuDevice1->setCheckable(true);
    mnuDevice1->setData(1);
    connect(mnuDevice1, &QAction::triggered, this, [this] { mnuDeviceClick(mnuDevice1); });
    mnuOptions->addSeparator();
    setAdapterMenu(mnuOptions, 7);

    Window1 = namedMenu(this, "Window1", QStringLiteral("&Window"));
    addWindowItems(
        Window1,
        {QStringLiteral("Cascade"), QStringLiteral("Tile"), QStringLiteral("Minimize All")},
        {mnuClose, mnuCloseAll});

    Help1 = namedMenu(this, "Help1", QStringLiteral("Help"));
    mnuUpdate = namedItem(Help1, "mnuUpdate", QStringLiteral("Update Kelmora"));
    Help1->addSeparator();
    mnuUsersGuide = namedItem(Help1, "mnuUsersGuide", QStringLiteral("Software User's Guide"));
    mnuOpenHardwareManual =
        namedItem(Help1, "mnuOpenHardwareManual", QStringLiteral("Hardware User's Guide"));
    mnuQuickStartGuide =
        namedItem(Help1, "mnuQuickStartGuide", QStringLiteral("Quick Start Guide"));
    mnuDLLUsersManual = namedItem(Help1, "mnuDLLUsersManual", QStringLiteral("DLL User's Manual"));
    Help1->addSeparator();
    AboutItem = namedItem(Help1, "AboutItem", QStringLiteral("&About"));
    connect(mnuUpdate, &QAction::triggered, this, &TfrmMain::mnuUpdateClick);
    connect(mnuUsersGuide, &QAction::triggered, this, &TfrmMain::mnuUsersGuideClick);
    connect(mnuOpenHardwareManual, &QAction::triggered, this,
            &TfrmMain::mnuOpenHardwareManualClick);
    connect(mnuQuickStartGuide, &QAction::triggered, this, &TfrmMain::mnuQuickStartGuideClick);
    connect(mnuDLLUsersManual, &QAction::triggered, this, &TfrmMain::mnuDLLUsersManualClick);
    connect(AboutItem, &QAction::triggered, this, &TfrmMain::AboutItemClick);

    // Hands the five top menus to the frame with their slot numbers; slot 3 is not given one here.
    setFrameMenus({{0, File1}, {1, Device}, {2, mnuOptions}, {4, Window1}, {5, Help1}});

    // The open dialog accepts only existing files. The save dialog offers .mem files, adds the mem
    // extension and asks before overwriting.
    opnDialog.fileMustExist = true;
    SavMemory.title = QStringLiteral("Save ");
    SavMemory.filter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
    SavMemory.defaultExt = QStringLiteral("mem");
    SavMemory.overwritePrompt = true;
}

// The category tree under Device. deviceMenu finds these submenus by the captions given here, so
// renaming one changes the path that finds it.
void TfrmMain::buildDeviceMenu() {
    mnuEEPROM = subMenu(Device, "mnuEEPROM", QStringLiteral("EEPROM"));
    mnuIOExpanders = subMenu(Device, "mnuIOExpanders", QStringLiteral("I/O Expanders"));
    mnu4bitIOExpanders =
        subMenu(mnuIOExpanders, "mnu4bitIOExpanders", QStringLiteral("4-bit I/O Expanders"));
    mnu8bitIOExpanders =
        subMenu(mnuIOExpanders, "mnu8bitIOExpanders", QStringLiteral("8-bit I/O Expanders"));
    mnu16bitIOExpanders =
        subMenu(mnuIOExpanders, "mnu16bitIOExpanders", QStringLiteral("16-bit I/O Expanders"));
    mnu24bitIOExpanders =
        subMenu(mnuIOExpanders, "mnu24bitIOExpanders", QStringLiteral("24-bit I/O Expanders"));
    mnu40bitIOExpanders =
        subMenu(mnuIOExpanders, "mnu40bitIOExpanders", QStringLiteral("40-bit I/O Expanders"));
    mnuLEDBlinkers = subMenu(Device, "mnuLEDBlinkers", QStringLiteral("LED Blinkers and Dimmers"));
    mnu2bitDevices = subMenu(mnuLEDBlinkers, "mnu2bitDevices", QStringLiteral("2-bit Devices"));
    mnu4bitDevices = subMenu(mnuLEDBlinkers, "mnu4bitDevices", QStringLiteral("4-bit Devices"));
    mnu8bitDevices = subMenu(mnuLEDBlinkers, "mnu8bitDevices", QStringLiteral("8-bit Devices"));
    mnu16bitDevices = subMenu(mnuLEDBlinkers, "mnu16bitDevices", QStringLiteral("16-bit Devices"));
    mnu24bitDevices = subMenu(mnuLEDBlinkers, "mnu24bitDevices", QStringLiteral("24-bit Devices"));
    mnuLEDDriver = subMenu(mnuLEDBlinkers, "mnuLEDDriver", QStringLiteral("LED Driver"));
    mnuMasterSelector =
        subMenu(Device, "mnuMasterSelector", QStringLiteral("Master Selector (2-to-1 demux)"));
    mnuMultiplexers = subMenu(Device, "mnuMultiplexers", QStringLiteral("Multiplexers/Switches"));
    mnuNonVolatileRegisters =
        subMenu(Device, "mnuNonVolatileRegisters", QStringLiteral("Non-volatile Registers"));
    mnuRAM = subMenu(Device, "mnuRAM", QStringLiteral("RAM / FRAM"));
    mnuRealTimeClocks = subMenu(Device, "mnuRealTimeClocks", QStringLiteral("Real Time Clocks"));
    mnuThermalManagement =
        subMenu(Device, "mnuThermalManagement", QStringLiteral("Thermal Management"));
    mnuUniversalModes = subMenu(Device, "mnuUniversalModes", QStringLiteral("Universal Modes"));
}

// Walks the caption path one level at a time, starting at Device. {"I/O Expanders", "8-bit I/O
// Expanders"} returns mnu8bitIOExpanders. An empty path returns Device itself, and any step
// without a matching submenu returns nullptr.
QMenu* TfrmMain::deviceMenu(const QStringList& path) const {
    QMenu* menu = Device;
    for (const QString& caption : path) {
        QMenu* next = nullptr;
        const QList<QAction*> actions = menu->actions();
        // There is no break, so when two submenus share a caption the last one is taken. Plain
        // actions with that text are passed over.
        for (QAction* action : actions)
            if (action->menu() && action->text() == caption)
                next = action->menu();
        if (!next)
            return nullptr;
        menu = next;
    }
    return menu;
}

void TfrmMain::buildStatusBarMenu() {
    mnuPopUpOptions = new QMenu(this);
    mnuPopUpOptions->setObjectName(QStringLiteral("mnuPopUpOptions"));
    ICFrequency1 = namedItem(mnuPopUpOptions, "ICFrequency1", QStringLiteral("I\u00b2C Frequency"));
    mnuPopUpOptions->addSeparator();
    Enable33VOutputPower1 = namedItem(mnuPopUpOptions, "Enable33VOutputPower1",
                                      QStringLiteral("Enable 3.3V Output Power"));
    Enable5VOutputPower1 = namedItem(mnuPopUpOptions, "Enable5VOutputPower1",
                                     QStringLiteral("Enable 5V Output Power"));
    Enable33VOutputPower1->setCheckable(true);
    Enable5VOutputPower1->setCheckable(true);
    connect(ICFrequency1, &QAction::triggered, this, &TfrmMain::BitRateClick);
    connectClick(Enable33VOutputPower1, this, [this] { mnu3VPowerClick(); });
    connectClick(Enable5VOutputPower1, this, [this] { mnu5VPowerClick(); });
    // Before each opening, the popup's supply checks are copied from the Options menu, so they
    // show the current state.
    connect(mnuPopUpOptions, &QMenu::aboutToShow, this, &TfrmMain::mnuPopUpOptionsPopup);

    // Right-click opens the popup at the click, mapped from status bar coordinates to screen
    // coordinates.
    pnlStatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlStatusBar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPopUpOptions->popup(pnlStatusBar->mapToGlobal(at)); });
    connect(pnlStatusBar, &StatusPanels::panelDoubleClicked, this,
            &TfrmMain::pnlStatusBarPanelDblClick);
}

// Shows the frame's stored clock, not one read from the adapter.
void TfrmMain::showClock() {
    pnlStatusBar->setPanelText(ClockPanel,
                               panelText("clBlue", QStringLiteral("%1 kHz").arg(I2CFrequency)));
}

void TfrmMain::DeviceAttachMessage(bool Attached) {
    // Without an adapter, the clock panel falls back to grey 100 kHz, and the ignore-acknowledge
    // item is left as it was.
    if (!Attached) {
        pnlStatusBar->setPanelText(HardwarePanel,
                                   panelText("clRed", QStringLiteral("Hardware Not Detected")));
        pnlStatusBar->setPanelText(ClockPanel, panelText("clGray", QStringLiteral("100 kHz")));
        pnlStatusBar->refresh();
        return;
    }
    pnlStatusBar->setPanelText(HardwarePanel,
                               panelText("clGreen", QStringLiteral("Hardware Detected")));
    // A placeholder until the status reply, if it comes, replaces it through showClock.
    pnlStatusBar->setPanelText(ClockPanel, panelText("clBlue", QStringLiteral("100 kHz")));
    AdapterLink& adapter = link();
    // Queries run only with an active device; otherwise the panels keep the text set above.
    if (adapter.activeDevice() != 0) {
        // The status reply: SCL high and low dividers, 3.3 V flag, 5 V flag (0 = on), one spare
        // byte that nothing uses. A reply without the four used leaves the clock and the supplies
        // as they were.
        std::vector<std::uint8_t> reply;
        const AdapterAnswer status =
            adapterQuery(adapter, Frame::command(Cmd::AdapterStatus), AdapterStatusAsked, 4, reply);
        // For example, a reply of 40, 40, 0, 1 gives 100 kHz, 3.3 V on and 5 V off.
        if (status == AdapterAnswer::Complete) {
            // Dividers that add up to 0 give no clock: the previous one stays.
            if (reply[0] + reply[1] > 0) {
                I2SCLH = reply[0];
                I2SCLL = reply[1];
                I2CFrequency = busClockKHz(I2SCLH, I2SCLL);
            }
            // Shown even when the dividers added up to 0, so the panel then shows the kept
            // frequency in blue.
            showClock();
            supplies().showState(SupplyItems::Supply3V3, reply[2] == 0);
            supplies().showState(SupplyItems::Supply5V, reply[3] == 0);
        }
        // The ignore-acknowledge item always shows this adapter's state: asked whether the status
        // reply came or not, and off while the adapter cannot be reached at all.
        if (status == AdapterAnswer::NotSent) {
            mnuIgnoreAck->setEnabled(false);
            mnuIgnoreAck->setChecked(false);
        } else {
            askIgnoreAck();
        }
    }
    pnlStatusBar->refresh();
}

// Revision 24 leaves the item disabled and unchecked, without a second query. Revision 25 with a
// mode reply of 1 enables and checks it. In the last line CommandReply[0] is the mode reply, since
// the second ask has overwritten the revision.
void TfrmMain::askIgnoreAck() {
    // The firmware revision; ignore-acknowledge exists from revision 25 (0x19) on. Both answers
    // are read as two bytes, of which byte 0 is used; an answer that did not come reads as 0.
    ask(Frame::command(Cmd::FirmwareRevision), RevisionAsked);
    mnuIgnoreAck->setEnabled(CommandReply[0] >= 25);
    if (mnuIgnoreAck->isEnabled())
        ask(Frame::command(Cmd::GetIgnoreAck), IgnoreAckAsked);
    // An adapter without the mode has it off.
    mnuIgnoreAck->setChecked(mnuIgnoreAck->isEnabled() && CommandReply[0] != 0);
}

// CommandReply is zeroed and then filled from the answer, cut to its size, so a short or empty
// answer leaves zeros behind it. Each call overwrites the previous reply. The result tells whether
// the answer came, but the callers here read CommandReply either way.
AdapterAnswer TfrmMain::ask(std::span<const std::uint8_t> frame, std::size_t asked,
                            std::size_t used) {
    std::vector<std::uint8_t> answer;
    const AdapterAnswer result = adapterQuery(link(), frame, asked, used, answer);
    CommandReply.fill(0);
    std::copy_n(answer.begin(), std::min(answer.size(), CommandReply.size()), CommandReply.begin());
    return result;
}

// Returns the routine's own status after ErrorMessage has seen it; the two read wrappers below do
// the same with the result's status.
TAdapterStatus TfrmMain::I2CWriteByte(std::uint8_t Address, std::uint8_t Subaddress,
                                      std::uint8_t DataByte) {
    const TAdapterStatus status = ::I2CWriteByte(link(), Address, Subaddress, DataByte);
    ErrorMessage(status);
    return status;
}

ReadResult TfrmMain::I2CReadByte(std::uint8_t Address, std::uint8_t Subaddress,
                                 std::vector<std::uint8_t>& ReceiveBuffer) {
    const ReadResult result = ::I2CReadByte(link(), Address, Subaddress, ReceiveBuffer);
    ErrorMessage(result.status);
    return result;
}

ReadResult TfrmMain::I2CReadArray(std::uint8_t Address, std::uint8_t Subaddress, int NumBytes,
                                  std::vector<std::uint8_t>& ReceiveBuffer) {
    const ReadResult result = ::I2CReadArray(link(), Address, Subaddress, NumBytes, ReceiveBuffer);
    ErrorMessage(result.status);
    return result;
}

// Returns the routine's result unchanged and, unlike the other three wrappers, does not pass it to
// ErrorMessage.
std::uint16_t TfrmMain::I2CWriteArray(std::uint8_t address, std::uint8_t subaddress,
                                      std::uint16_t NumBytes, std::span<const std::uint8_t> Data) {
    return ::I2CWriteArray(link(), address, subaddress, NumBytes, Data);
}

// Returns to the defaults: supplies reset, warning reset, and a clock of 100 kHz from dividers 40
// and 40. The clock values change after the refresh and reach the panel only when showClock runs.
void TfrmMain::UpdateControls() {
    supplies().reset(true);
    ResetWarning();
    pnlStatusBar->refresh();
    I2CFrequency = 100;
    I2SCLH = 40;
    I2SCLL = 40;
}

void TfrmMain::mnuCloseClick() {
    fileClose();
}

void TfrmMain::mnuCloseAllClick() {
    fileCloseAll();
}

// Keeps one dialog at a time: an open one is brought to the front. A closed one has cleared
// frmBitrate and is rebuilt, which loads the frame's current values.
void TfrmMain::BitRateClick() {
    if (!frmBitrate)
        frmBitrate = new TfrmBitrate(*this);
    frmBitrate->show();
    frmBitrate->raise();
}

void TfrmMain::mnuIgnoreAckClick() {
    // The check is flipped first, and its new state is what the frame sends. Only a frame that
    // never went out is reported, and the check stays flipped in that case too.
    mnuIgnoreAck->setChecked(!mnuIgnoreAck->isChecked());
    // The adapter answers with one byte that says nothing more: read, not used.
    if (ask(Frame::setIgnoreAck(mnuIgnoreAck->isChecked()), 1, 0) == AdapterAnswer::NotSent)
        ErrorMessage(Status::HardwareNotDetected);
}

// Indices follow the status bar: 3 and 4 switch the supplies as their menu items do, and 5
// (ClockPanel) opens the bit-rate dialog. Other panels do nothing.
void TfrmMain::pnlStatusBarPanelDblClick(int panel) {
    switch (panel) {
    case 3:
        mnu3VPowerClick();
        break;
    case 4:
        mnu5VPowerClick();
        break;
    case 5:
        BitRateClick();
        break;
    default:
        break;
    }
}

// Only the checks are copied; the popup items act through mnu3VPowerClick and mnu5VPowerClick, the
// same as the menu items.
void TfrmMain::mnuPopUpOptionsPopup() {
    Enable33VOutputPower1->setChecked(mnu3VPower->isChecked());
    Enable5VOutputPower1->setChecked(mnu5VPower->isChecked());
}

// Built from the working directory, not the program's own, so the result depends on where the
// program was started: Documentation/<name> below it, with the platform's separator.
QString TfrmMain::documentationPath(const QString& name) {
    return QDir::currentPath() + QDir::separator() + QStringLiteral("Documentation") +
           QDir::separator() + name;
}

void TfrmMain::openDocumentation(const char* name) {
    // A missing file or a failing desktop shows nothing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(documentationPath(QString::fromUtf8(name))));
}

void TfrmMain::mnuUsersGuideClick() {
    openDocumentation("Kelmora Software User's Manual.pdf");
}

void TfrmMain::mnuOpenHardwareManualClick() {
    openDocumentation("Kelmora Hardware User's Manual.pdf");
}

void TfrmMain::mnuQuickStartGuideClick() {
    openDocumentation("Kelmora Caldrin - Getting Started.pdf");
}

void TfrmMain::mnuDLLUsersManualClick() {
    openDocumentation("Kelmora Caldrin DLL User's Manual.pdf");
}

// Uses the caption, OK button name and build version from aboutBoxSpec.
void TfrmMain::AboutItemClick() {
    showAboutBox(AboutBox, *this, aboutBoxSpec());
}

} // namespace kelmora
