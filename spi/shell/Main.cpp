/*
 * Builds Pardune's main MDI frame with its status panels, menus, splash and About box, and the
 * adapter queries that fill the hardware, supply, clock and mode panels. The constructor registers
 * the pipe table, the attach wait and the power confirmation with MainFrame. It then builds the
 * menus and hooks the MDI area's events, so that FormPaint enables or disables the menus as
 * children come and go. DeviceAttachMessage and GetHardwareStatus both query through answered,
 * which asks adapterQuery for a set number of reply bytes. The SPI_ methods hand the frame's link
 * to the free SPI routines of the same names.
 */
#include "shell/Main.h"

#include "link/Frames.h"
#include "link/SpiRoutines.h"
#include "link/Transaction.h"
#include "shell/About.h"
#include "shell/SPI_Config.h"
#include "shell/Splash.h"
#include "shell/Warning.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/FrameSteps.h"
#include "ui/frame/SlateClassico.h"
#include "ui/frame/StatusPanels.h"
#include "ui/frame/SupplyItems.h"
#include "ui/frame/WebUpdate.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>

namespace pardune {

// The frame the constructor registers; being a QPointer, it reads null once that frame is deleted.
QPointer<TfrmMain> frmMain;

namespace {
// The supply panels as the status query writes them (0 in the reply means on).
QString supplyText(const char* label, bool on) {
    // Green with "On" or red with "Off"; callers pass a reply flag equal to 0 as on.
    return panelText(on ? "clGreen" : "clRed",
                     QLatin1String(label) + (on ? QStringLiteral(" On") : QStringLiteral(" Off")));
}

// The Options menu holds seven fixed items before the adapter items.
constexpr int FirstAdapterItem = 7;
// The radio group of the adapter items.
constexpr int AdapterItemGroup = 2;
} // namespace

const std::vector<PanelSpec>& spiPanels() {
    // Each panel starts gray with its off-state text until the adapter answers.
    static const std::vector<PanelSpec> panels{
        {"MessagePanel", 250, false, ""},
        {"ProgressPanel", 0, true, ""},
        {"HardwarePanel", 180, false,
         "<P align=\"center\"><FONT color=\"clGray\">Hardware Not Detected</FONT>"},
        {"Supply3V3Panel", 60, false, "<P align=\"center\"><FONT color=\"clGray\">3.3V Off</FONT>"},
        {"Supply5VPanel", 60, false, "<P align=\"center\"><FONT color=\"clGray\">5.0V Off</FONT>"},
        {"ClockPanel", 76, false, "<P align=\"center\"><FONT color=\"clGray\">100 kHz</FONT>"},
        {"ModePanel", 146, false, "<P align=\"center\"><FONT color=\"clGray\">MODE 0</FONT>"},
    };
    return panels;
}

void prepareParduneApplication(QApplication& application) {
    applySlateClassico(application);
    // The program's own icon, not the toolkit's, in every title bar and system menu.
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/pardune.png")));
}

TfrmMain* createPardune(UsbKit* kit) {
    auto* frame = new TfrmMain(kit); // deletes itself when closed
    // The splash is created only when ShowSplash is set, and its pointer is not kept here.
    if (frame->ShowSplash)
        new TfrmSplash(*frame);
    // Not Qt's display name: the platform would append it to every caption.
    setApplicationTitle(QStringLiteral("Pardune"));
    return frame;
}

TfrmMain::TfrmMain(UsbKit* kit, QWidget* parent)
    : MainFrame(kit, spiStatusTable(), spiPanels(), parent), kit_(kit) {
    // Set first so that code reached from the rest of the constructor can find the frame through
    // frmMain.
    frmMain = this;
    link().setPipeTable(spiPipeTable());
    // linkRegistered calls the attach wait through attachWait, not through waitForAttach directly.
    attachWait = [this](std::uint32_t timeoutMs) { return waitForAttach(timeoutMs); };
    // The callback confirms power through the warning dialog with warningSpec.
    setUpProgram({QStringLiteral("Pardune"), QLatin1String(UpdateDescriptionPath),
                  QStringLiteral(PROJECT_VERSION_STRING), QLatin1String(Organisation),
                  QLatin1String(Application)},
                 [this] { return confirmPowerWith(dlgWarning, *this, warningSpec); });
    buildMenus();
    connect(pnlStatusBar, &StatusPanels::panelDoubleClicked, this,
            &TfrmMain::pnlStatusBarPanelDblClick);
    // The window items follow the children at every paint of the MDI area, and when one comes
    // or goes.
    mdiArea()->viewport()->installEventFilter(this);
    mdiArea()->installEventFilter(this);
    resize(1024, 720);
    // FormCreate runs last because it retitles mnuUpdate, which buildMenus creates.
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    setWindowTitle(QStringLiteral("Pardune for Win64"));
    mnuUpdate->setText(QStringLiteral("Update Pardune"));
}

void TfrmMain::buildMenus() {
    File1 = namedMenu(this, "File1", QStringLiteral("&File"));
    Exit = namedItem(File1, "Exit", QStringLiteral("E&xit"));
    connect(Exit, &QAction::triggered, this, &TfrmMain::ExitClick);

    Device = namedMenu(this, "Device", QStringLiteral("&Device"));
    PCA8581C = Device->addMenu(QStringLiteral("EEPROM / Flash"));
    PCA8581C->setObjectName(QStringLiteral("PCA8581C"));
    mnuUniversal = Device->addMenu(QStringLiteral("Universal Modes"));
    mnuUniversal->setObjectName(QStringLiteral("mnuUniversal"));
    mnuExpert = namedItem(mnuUniversal, "mnuExpert", QStringLiteral("Expert"));

    mnuOptions = namedMenu(this, "mnuOptions", QStringLiteral("Options"));
    mnuConfig = namedItem(mnuOptions, "mnuConfig", QStringLiteral("SPI Configuration"));
    connect(mnuConfig, &QAction::triggered, this, &TfrmMain::ConfigClick);
    mnuOptions->addSeparator();
    // The two power items are not created here; they are placed between two separators.
    mnuOptions->addAction(mnu3VPower);
    mnuOptions->addAction(mnu5VPower);
    mnuOptions->addSeparator();
    mnuUpdate = namedItem(mnuOptions, "mnuUpdate", QStringLiteral("Update Pardune"));
    connect(mnuUpdate, &QAction::triggered, this, &TfrmMain::mnuUpdateClick);
    mnuOptions->addSeparator();
    // The placeholder adapter item lands at index 7 of the Options menu, after configuration, a
    // separator, the two power items, a separator, update and a separator, which matches
    // FirstAdapterItem.
    mnuDevice1 = namedItem(mnuOptions, "mnuDevice1", QStringLiteral("No device connected"), false);
    mnuDevice1->setCheckable(true);
    mnuDevice1->setData(1);
    mnuDevice1->setProperty("GroupIndex", AdapterItemGroup);
    connect(mnuDevice1, &QAction::triggered, this, [this] { mnuDeviceClick(mnuDevice1); });
    setAdapterMenu(mnuOptions, FirstAdapterItem);

    Window1 = namedMenu(this, "Window1", QStringLiteral("&Window"));
    addWindowItems(Window1, {QStringLiteral("&Cascade"), QStringLiteral("&Tile"),
                             QStringLiteral("&Minimize All")});

    Help1 = namedMenu(this, "Help1", QStringLiteral("About"));
    AboutItem = namedItem(Help1, "AboutItem", QStringLiteral("&About"));
    connect(AboutItem, &QAction::triggered, this, &TfrmMain::AboutItemClick);

    // The positions jump from 2 to 4, so position 3 is given no menu here.
    setFrameMenus({{0, File1}, {1, Device}, {2, mnuOptions}, {4, Window1}, {5, Help1}});

    SavMemory.title = QStringLiteral("Save ");
    SavMemory.filter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
    SavMemory.defaultExt = QStringLiteral("mem");
}

bool TfrmMain::linkRegistered() {
    // The adapters already plugged in attach before the first choice.
    const KitStatus result = attachWait(AttachWaitMs);
    // A timeout counts as registered just as success does; any other status is reported with its
    // text and gives false.
    if (result == KitSuccess || result == AdapterLink::WaitTimeout)
        return true;
    // With no kit the status text is empty.
    const std::string text = kit_ ? kit_->statusText(result) : std::string();
    linkMessage(formatMessage(
        "main: OsEventWait() failed on event 0x%x: error 0x%x %s",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&link().list().AttachEvent)), result,
        text.c_str()));
    return false;
}

void TfrmMain::activeDeviceChosen() {
    GetHardwareStatus();
}

void TfrmMain::deviceAttached(std::uint32_t deviceCount) {
    MainFrame::deviceAttached(deviceCount);
    // Runs after MainFrame's handling, so every adapter item present at that point gets radio
    // group 2.
    markAdapterItems();
}

void TfrmMain::deviceDetached(bool wasActive, std::uint32_t deviceCount) {
    MainFrame::deviceDetached(wasActive, deviceCount);
    markAdapterItems();
}

void TfrmMain::markAdapterItems() {
    const QList<QAction*> items = adapterItems();
    for (QAction* adapter : items)
        adapter->setProperty("GroupIndex", AdapterItemGroup);
}

QString TfrmMain::clockText(std::uint8_t configuration) {
    // Only bits 0, 1 and 4 choose the clock. 0x0E masks to 0x02, which is 250 kHz, and bits 2 and
    // 3 (the mode) are ignored; 0x11, 0x12 and 0x13 give empty text.
    switch (configuration & 0x13) {
    case 0x00:
        return QStringLiteral("4 MHz");
    case 0x01:
        return QStringLiteral("1 MHz");
    case 0x02:
        return QStringLiteral("250 kHz");
    case 0x03:
        return QStringLiteral("125 kHz");
    case 0x10:
        return QStringLiteral("6 MHz");
    default:
        return {};
    }
}

void TfrmMain::DeviceAttachMessage(bool Attached) {
    // On detach the clock and mode panels fall back to gray defaults, while the supply panels are
    // left as they are.
    if (!Attached) {
        pnlStatusBar->setPanelText(HardwarePanel,
                                   panelText("clRed", QStringLiteral("Hardware Not Detected")));
        pnlStatusBar->setPanelText(ClockPanel, panelText("clGray", QStringLiteral("1 MHz")));
        pnlStatusBar->setPanelText(ModePanel, panelText("clGray", QStringLiteral("MODE 0")));
        return;
    }
    pnlStatusBar->setPanelText(HardwarePanel,
                               panelText("clGreen", QStringLiteral("Hardware Detected")));
    AdapterLink& adapter = link();
    // With no active device only the hardware panel changes.
    if (adapter.activeDevice() == 0)
        return;
    // Each step needs the bytes it uses: a reply without them ends here as a frame not sent.
    std::vector<std::uint8_t> reply;
    if (!askStatus(reply))
        return;
    // A zero flag means the supply is on.
    supplies().showState(SupplyItems::Supply3V3, reply[2] == 0);
    supplies().showState(SupplyItems::Supply5V, reply[3] == 0);
    // The revision is stored only when a device is counted and the query answers; otherwise
    // FirmwareRevision keeps its last value.
    if (adapter.deviceCount() > 0 && askRevision(reply))
        FirmwareRevision = reply[0];
    // The configuration byte, read here as two bytes of which byte 0 is used.
    if (!answered(Frame::command(Cmd::SpiGetConfig), 2, 1, reply))
        return;
    const std::uint8_t configuration = reply[0];
    // Revisions up to 80 show an empty clock text.
    const QString clock = FirmwareRevision > 80 ? clockText(configuration) : QString();
    pnlStatusBar->setPanelText(ClockPanel, panelText("clBlue", clock));
    pnlStatusBar->setPanelText(
        ModePanel, panelText("clBlue", QStringLiteral("MODE %1").arg((configuration & 0x0C) >> 2)));
    pnlStatusBar->refresh();
}

bool TfrmMain::answered(std::span<const std::uint8_t> frame, std::size_t asked, std::size_t used,
                        std::vector<std::uint8_t>& reply) {
    // True only when adapterQuery reports a complete reply; callers then index the reply up to
    // used minus 1.
    return adapterQuery(link(), frame, asked, used, reply) == AdapterAnswer::Complete;
}

bool TfrmMain::askStatus(std::vector<std::uint8_t>& reply) {
    // The adapter answers with five bytes: dividers, 3.3 V and 5 V flags, one spare. The supply
    // flags are all this program uses, but all five are asked for: a read of four would fail
    // every time, since the link takes no reply longer than asked.
    return answered(Frame::command(Cmd::AdapterStatus), AdapterStatusAsked, 4, reply);
}

bool TfrmMain::askRevision(std::vector<std::uint8_t>& reply) {
    // Two bytes asked, byte 0 the revision.
    return answered(Frame::command(Cmd::FirmwareRevision), RevisionAsked, 1, reply);
}

void TfrmMain::GetHardwareStatus() {
    AdapterLink& adapter = link();
    if (adapter.deviceCount() == 0)
        return;
    std::vector<std::uint8_t> reply;
    // The revision read here is not kept; adapters below revision 19 have no status query.
    if (!askRevision(reply) || reply[0] < 19)
        return;
    if (!askStatus(reply))
        return;
    // Unlike DeviceAttachMessage, this writes the supply panels directly rather than through
    // supplies().
    pnlStatusBar->setPanelText(Supply3V3Panel, supplyText("3.3V", reply[2] == 0));
    pnlStatusBar->setPanelText(Supply5VPanel, supplyText("5.0V", reply[3] == 0));
}

void TfrmMain::UpdateControls() {
    supplies().reset(false);
    ResetWarning();
}

int TfrmMain::mdiChildCount() const {
    // Hidden subwindows are not counted, so a frame whose children are all hidden disables the
    // menus.
    int count = 0;
    const QList<QMdiSubWindow*> subs = mdiArea()->subWindowList();
    for (const QMdiSubWindow* sub : subs)
        if (!sub->isHidden())
            ++count;
    return count;
}

void TfrmMain::FormPaint() {
    if (mdiChildCount() <= 0)
        DisableMenus();
    else
        EnableMenus();
    pnlStatusBar->update();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdiArea()->viewport() && event->type() == QEvent::Paint) {
        // Each paint of the viewport runs FormPaint again, so the menu state follows the visible
        // child count.
        FormPaint();
    } else if (watched == mdiArea() &&
               (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        // A child that comes or goes repaints the area once its state settled.
        QTimer::singleShot(0, this, [this] { FormPaint(); });
    }
    // Every event is passed on to MainFrame::eventFilter, and its answer is returned.
    return MainFrame::eventFilter(watched, event);
}

void TfrmMain::ConfigClick() {
    // The window is created on first use; later clicks show and raise the same window while
    // frmConfig points at it.
    if (!frmConfig)
        frmConfig = new TfrmConfig(*this);
    frmConfig->show();
    frmConfig->raise();
}

void TfrmMain::pnlStatusBarPanelDblClick(int panel) {
    // The supply panels toggle their power item, the clock and mode panels open the SPI
    // configuration, and other panels do nothing.
    switch (panel) {
    case Supply3V3Panel:
        mnu3VPowerClick();
        break;
    case Supply5VPanel:
        mnu5VPowerClick();
        break;
    case ClockPanel:
    case ModePanel:
        ConfigClick();
        break;
    default:
        break;
    }
}

void TfrmMain::AboutItemClick() {
    // aboutBoxSpec() carries the build's version.
    showAboutBox(AboutBox, *this, aboutBoxSpec());
}

std::uint8_t TfrmMain::SPI_Write(std::uint16_t nBytes, std::span<const std::uint8_t> WriteData) {
    // Forwards to the free routine of the same name on the frame's link; the :: prefix keeps the
    // member from calling itself.
    return ::SPI_Write(link(), nBytes, WriteData);
}

void TfrmMain::SPI_WriteByteOC(std::uint8_t OpCode, std::uint8_t WriteOpCode,
                               std::uint8_t Subaddress, std::uint8_t DataByte,
                               std::vector<std::uint8_t>& ReceiveBuffer) {
    // The status goes to ErrorMessage instead of back to the caller.
    ErrorMessage(
        ::SPI_WriteByteOC(link(), OpCode, WriteOpCode, Subaddress, DataByte, ReceiveBuffer));
}

std::uint16_t TfrmMain::SPI_WriteArrayOC(std::uint8_t OpCode, std::uint8_t WriteOpCode,
                                         std::uint8_t Subaddress, std::uint16_t NumBytes,
                                         std::span<const std::uint8_t> DataPointer,
                                         std::vector<std::uint8_t>& ReceiveBuffer) {
    const SpiWriteResult result = ::SPI_WriteArrayOC(link(), OpCode, WriteOpCode, Subaddress,
                                                     NumBytes, DataPointer, ReceiveBuffer);
    ErrorMessage(result.status);
    // Reports the status, then returns the count the routine says it sent.
    return result.sent;
}

std::uint8_t TfrmMain::SPI_ReadArray(std::uint8_t ReadOpCode, std::uint8_t Subaddress,
                                     std::uint16_t NumBytes,
                                     std::vector<std::uint8_t>& ReceiveBuffer) {
    // The read methods return the routine's status to the caller and do not pass it to
    // ErrorMessage.
    return ::SPI_ReadArray(link(), ReadOpCode, Subaddress, NumBytes, ReceiveBuffer);
}

std::uint8_t TfrmMain::SPI_ReadArrayDB(std::uint8_t ReadOpCode, std::uint8_t Highaddress,
                                       std::uint8_t LowAddress, std::uint16_t WriteBytes,
                                       std::uint16_t ReadBytes,
                                       std::vector<std::uint8_t>& ReceiveBuffer) {
    return ::SPI_ReadArrayDB(link(), ReadOpCode, Highaddress, LowAddress, WriteBytes, ReadBytes,
                             ReceiveBuffer);
}

std::uint8_t TfrmMain::SPI_ReadArrayTB(std::uint8_t ReadOpCode, std::int32_t EEaddress,
                                       std::uint16_t WriteBytes, std::uint16_t ReadBytes,
                                       std::vector<std::uint8_t>& ReceiveBuffer) {
    return ::SPI_ReadArrayTB(link(), ReadOpCode, EEaddress, WriteBytes, ReadBytes, ReceiveBuffer);
}

} // namespace pardune
