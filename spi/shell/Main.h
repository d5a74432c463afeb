#pragma once
// Pardune's frame window: the MDI frame with its menus, the status bar with seven panels (SPI
// clock and mode in panels 5 and 6), the adapter items from index 7 of the Options menu, the
// target supplies, the SPI configuration, the update item and the About box, and the services
// every SPI window uses (inherited from MainFrame: ErrorMessage with the SPI status table,
// the link with BulkWrite and BulkRead, the progress panel, pnlStatusBar; its own: the SPI frame
// routines).
//
// Differences from Kelmora's frame: the start waits up to 2 s for the adapters already plugged
// in; every choice of an adapter ends with GetHardwareStatus; the window items follow the
// number of open MDI children at every paint (no window calls EnableMenus or DisableMenus);
// there are no Close and Close All items. Exit (the item, the frame's close box, the desktop's
// close) closes the windows as Kelmora's does: each with unsaved changes asks first.
//
// Reaching the Device menu (for the launchers): PCA8581C "EEPROM / Flash" holds the memory
// sizes, mnuUniversal "Universal Modes" holds mnuExpert "Expert".

#include "link/StatusTexts.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QApplication;
class QMenu;
class SupplyItems;
class UsbKit;
class WebUpdate;

namespace pardune {

// The seven panels of the status bar.
const std::vector<PanelSpec>& spiPanels();

class TfrmMain : public MainFrame {
    Q_OBJECT
public:
    // The settings key of the program: QSettings("Quorvel", "Pardune").
    static constexpr const char* Organisation = "Quorvel";
    static constexpr const char* Application = "Pardune";
    static constexpr const char* UpdateDescriptionPath =
        "/Downloads/Kelmoracaldrin/V6/Pardune_v7_Update.inf";
    // The start-up wait for the adapters already plugged in.
    static constexpr std::uint32_t AttachWaitMs = 2000;
    enum Panel {
        MessagePanel = 0,
        ProgressPanel = 1,
        HardwarePanel = 2,
        Supply3V3Panel = 3,
        Supply5VPanel = 4,
        ClockPanel = 5,
        ModePanel = 6
    };

    // `kit` may be null (no USB). Runs FormCreate.
    explicit TfrmMain(UsbKit* kit, QWidget* parent = nullptr);
    ~TfrmMain() override; // FormDestroy

    // The answer to 0xF0 read by the last attach message; 0 until then.
    std::uint8_t FirmwareRevision = 0;

    // The start-up wait: waits at most `timeoutMs` for an attach and returns the kit's result
    // (0 signalled, AdapterLink::WaitTimeout, anything else a failure). Tests replace it.
    std::function<KitStatus(std::uint32_t timeoutMs)> attachWait;

    // Menus.
    QMenu* File1 = nullptr;
    QMenu* Device = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* Window1 = nullptr;
    QMenu* Help1 = nullptr;
    QMenu* PCA8581C = nullptr;
    QMenu* mnuUniversal = nullptr;

    // Items.
    QAction* Exit = nullptr;
    QAction* mnuExpert = nullptr;
    QAction* mnuConfig = nullptr;
    QAction* mnuUpdate = nullptr;
    QPointer<QAction> mnuDevice1; // gone after the first rebuild of the adapter items
    QAction* AboutItem = nullptr;

    // Form components the program keeps without using them.
    FileDialogSpec opnDialog;
    FileDialogSpec SavMemory;

    // The number of open MDI children (the quick-start window counts).
    int mdiChildCount() const;

    // The SPI frame routines with the status display where they have one (74 or 255).
    std::uint8_t SPI_Write(std::uint16_t nBytes, std::span<const std::uint8_t> WriteData);
    void SPI_WriteByteOC(std::uint8_t OpCode, std::uint8_t WriteOpCode, std::uint8_t Subaddress,
                         std::uint8_t DataByte, std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint16_t SPI_WriteArrayOC(std::uint8_t OpCode, std::uint8_t WriteOpCode,
                                   std::uint8_t Subaddress, std::uint16_t NumBytes,
                                   std::span<const std::uint8_t> DataPointer,
                                   std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint8_t SPI_ReadArray(std::uint8_t ReadOpCode, std::uint8_t Subaddress,
                               std::uint16_t NumBytes, std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint8_t SPI_ReadArrayDB(std::uint8_t ReadOpCode, std::uint8_t Highaddress,
                                 std::uint8_t LowAddress, std::uint16_t WriteBytes,
                                 std::uint16_t ReadBytes, std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint8_t SPI_ReadArrayTB(std::uint8_t ReadOpCode, std::int32_t EEaddress,
                                 std::uint16_t WriteBytes, std::uint16_t ReadBytes,
                                 std::vector<std::uint8_t>& ReceiveBuffer);

    // Firmware revision and supply state of the active adapter into panels 3 and 4.
    void GetHardwareStatus();
    // The clock texts of the configuration byte (revision above 80: cfg AND 0x13), empty for a
    // value outside the table.
    static QString clockText(std::uint8_t configuration);

public slots:
    void ConfigClick();
    void AboutItemClick();
    void pnlStatusBarPanelDblClick(int panel);
    // The window items by the number of open MDI children, then a refresh of the status bar.
    void FormPaint();

protected:
    void DeviceAttachMessage(bool Attached) override;
    void UpdateControls() override;
    void activeDeviceChosen() override;
    bool linkRegistered() override;
    void deviceAttached(std::uint32_t deviceCount) override;
    void deviceDetached(bool wasActive, std::uint32_t deviceCount) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildMenus();
    void markAdapterItems();
    // An adapter command of the status query: true when the frame went whole and the first `used`
    // of the `asked` reply bytes came.
    bool answered(std::span<const std::uint8_t> frame, std::size_t asked, std::size_t used,
                  std::vector<std::uint8_t>& reply);
    bool askStatus(std::vector<std::uint8_t>& reply);   // 0xF7: bytes 2 and 3 the supplies
    bool askRevision(std::vector<std::uint8_t>& reply); // 0xF0: byte 0 the revision

    UsbKit* kit_ = nullptr;
};

// The running frame window.
extern QPointer<TfrmMain> frmMain;

// Program entry before the frame window: the window style "Slate Classico".
void prepareParduneApplication(QApplication& application);
// Program entry after it: creates the frame window, the quick-start window when ShowSplash is
// true, and sets the application title "Pardune". The caller shows the frame.
TfrmMain* createPardune(UsbKit* kit);

} // namespace pardune
