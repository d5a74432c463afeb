#pragma once
// Kelmora's frame window: the MDI frame with its menus, the status bar with six panels and its
// context menu, the adapter options (bus clock, target supplies, ignore-acknowledge), the Help
// items, the I2C frame routines with their status display, and the services every device window
// uses (inherited from MainFrame: ErrorMessage, ResetWarning, EnableMenus, DisableMenus,
// the link with BulkWrite and BulkRead, the progress panel, pnlStatusBar).
//
// Reaching the Device menu (for the launchers): every sub-menu is a public QMenu* member named
// as its objectName below, and deviceMenu() finds one by its captions:
//   Device                        "&Device"
//   mnuEEPROM                     "EEPROM"
//   mnuIOExpanders                "I/O Expanders"
//     mnu4bitIOExpanders ... mnu40bitIOExpanders   "4-bit I/O Expanders" ... "40-bit I/O Expanders"
//   mnuLEDBlinkers                "LED Blinkers and Dimmers"
//     mnu2bitDevices, mnu4bitDevices, mnu8bitDevices, mnu16bitDevices, mnu24bitDevices,
//     mnuLEDDriver                "2-bit Devices" ... "24-bit Devices", "LED Driver"
//   mnuMasterSelector             "Master Selector (2-to-1 demux)"
//   mnuMultiplexers               "Multiplexers/Switches"
//   mnuNonVolatileRegisters       "Non-volatile Registers"
//   mnuRAM                        "RAM / FRAM"
//   mnuRealTimeClocks             "Real Time Clocks"
//   mnuThermalManagement          "Thermal Management"
//   mnuUniversalModes             "Universal Modes"
// e.g. frame.deviceMenu({"I/O Expanders", "8-bit I/O Expanders"}) == frame.mnu8bitIOExpanders.
// A launcher adds its item there, shows its window with DeviceWindow::showInFrame() and then
// calls EnableMenus().

#include "link/Transaction.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QAction;
class QMenu;
class SupplyItems;
class UsbKit;
class WebUpdate;

class QApplication;

namespace kelmora {

class TfrmMain : public MainFrame {
    Q_OBJECT
public:
    // The settings key of the program: QSettings("Quorvel", "Kelmora").
    static constexpr const char* Organisation = "Quorvel";
    static constexpr const char* Application = "Kelmora";
    // The update description on the update server.
    static constexpr const char* UpdateDescriptionPath =
        "/Downloads/Kelmoracaldrin/V6/Kelmora_V6_Update.inf";

    // `kit` may be null (no USB). Runs FormCreate.
    explicit TfrmMain(UsbKit* kit, QWidget* parent = nullptr);
    ~TfrmMain() override; // FormDestroy

    // Bus clock in kHz and the adapter's SCL dividers, as last reported or set.
    std::int32_t I2CFrequency = 100;
    std::uint8_t I2SCLH = 40;
    std::uint8_t I2SCLL = 40;
    // Answers of the adapter commands 0xF0, 0x44 and 0x43; byte 0 is the answer.
    std::array<std::uint8_t, 2> CommandReply{};

    // Menus.
    QMenu* File1 = nullptr;
    QMenu* Device = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* Window1 = nullptr;
    QMenu* Help1 = nullptr;
    QMenu* mnuPopUpOptions = nullptr; // the status bar's context menu

    QMenu* mnuEEPROM = nullptr;
    QMenu* mnuIOExpanders = nullptr;
    QMenu* mnu4bitIOExpanders = nullptr;
    QMenu* mnu8bitIOExpanders = nullptr;
    QMenu* mnu16bitIOExpanders = nullptr;
    QMenu* mnu24bitIOExpanders = nullptr;
    QMenu* mnu40bitIOExpanders = nullptr;
    QMenu* mnuLEDBlinkers = nullptr;
    QMenu* mnu2bitDevices = nullptr;
    QMenu* mnu4bitDevices = nullptr;
    QMenu* mnu8bitDevices = nullptr;
    QMenu* mnu16bitDevices = nullptr;
    QMenu* mnu24bitDevices = nullptr;
    QMenu* mnuLEDDriver = nullptr;
    QMenu* mnuMasterSelector = nullptr;
    QMenu* mnuMultiplexers = nullptr;
    QMenu* mnuNonVolatileRegisters = nullptr;
    QMenu* mnuRAM = nullptr;
    QMenu* mnuRealTimeClocks = nullptr;
    QMenu* mnuThermalManagement = nullptr;
    QMenu* mnuUniversalModes = nullptr;
    // The Device sub-menu at `path` (captions from the Device menu down); nullptr when none.
    QMenu* deviceMenu(const QStringList& path) const;

    // Items.
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;
    QAction* BitRate = nullptr;
    QAction* mnuIgnoreAck = nullptr;
    QPointer<QAction> mnuDevice1; // gone after the first rebuild of the adapter items
    QAction* mnuUpdate = nullptr;
    QAction* mnuUsersGuide = nullptr;
    QAction* mnuOpenHardwareManual = nullptr;
    QAction* mnuQuickStartGuide = nullptr;
    QAction* mnuDLLUsersManual = nullptr;
    QAction* AboutItem = nullptr;
    QAction* ICFrequency1 = nullptr;
    QAction* Enable33VOutputPower1 = nullptr;
    QAction* Enable5VOutputPower1 = nullptr;

    // The open and save dialogs the LED display driver window uses (through dialogs()).
    FileDialogSpec opnDialog;
    FileDialogSpec SavMemory;

    // The I2C frame routines of link/I2cRoutines on this frame's link. The first three show
    // their status in panel 0; I2CWriteArray reads no reply and shows nothing (its caller reads
    // the write's status).
    TAdapterStatus I2CWriteByte(std::uint8_t Address, std::uint8_t Subaddress,
                                std::uint8_t DataByte);
    ReadResult I2CReadByte(std::uint8_t Address, std::uint8_t Subaddress,
                           std::vector<std::uint8_t>& ReceiveBuffer);
    ReadResult I2CReadArray(std::uint8_t Address, std::uint8_t Subaddress, int NumBytes,
                            std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint16_t I2CWriteArray(std::uint8_t address, std::uint8_t subaddress,
                                std::uint16_t NumBytes, std::span<const std::uint8_t> Data);

    // Panel 5 with I2CFrequency in blue.
    void showClock();
    // The documentation file `name` under Documentation/ of the working directory.
    static QString documentationPath(const QString& name);

public slots:
    void mnuCloseClick();
    void mnuCloseAllClick();
    void BitRateClick();
    void mnuIgnoreAckClick();
    void mnuUsersGuideClick();
    void mnuOpenHardwareManualClick();
    void mnuQuickStartGuideClick();
    void mnuDLLUsersManualClick();
    void AboutItemClick();
    void pnlStatusBarPanelDblClick(int panel);
    void mnuPopUpOptionsPopup();

protected:
    void DeviceAttachMessage(bool Attached) override;
    void UpdateControls() override;

private:
    void FormCreate();
    void buildMenus();
    void buildDeviceMenu();
    void buildStatusBarMenu();
    void openDocumentation(const char* name);
    // Steps 0xF0 and 0x44 of the status query: enables and checks mnuIgnoreAck.
    void askIgnoreAck();
    // One adapter command into CommandReply, its reply read as `asked` bytes and counting when
    // the first `used` came (otherwise CommandReply is all 0).
    AdapterAnswer ask(std::span<const std::uint8_t> frame, std::size_t asked, std::size_t used = 1);
    static constexpr std::size_t IgnoreAckAsked = 2; // 0x44: byte 0 the flag
};

// The running frame window.
extern QPointer<TfrmMain> frmMain;

// Program entry steps before the frame window: the style "Slate Classico" and the application
// title "Kelmora Caldrin".
void prepareKelmoraApplication(QApplication& application);

} // namespace kelmora
