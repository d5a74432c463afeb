#pragma once
// What both programs' frame windows share: the MDI area, the status bar, the adapter link and
// its hand-over of attach and detach to the GUI thread, the status display, the window items
// that follow the device windows, the progress panel, and the I2C frame routines.

#include "AdapterLink.h"
#include "StatusPanels.h"
#include "StatusTexts.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

class DeviceWindow;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class UsbKit;

class MainFrame : public QMainWindow, public LinkHost {
    Q_OBJECT
public:
    // `kit` may be null (no USB at all: every transfer then reports "No Hardware connected").
    MainFrame(UsbKit* kit, const StatusTable& statusTable, const std::vector<PanelSpec>& panels,
              QWidget* parent = nullptr);
    ~MainFrame() override;

    // The running frame window (the one created last and not yet destroyed).
    static MainFrame* instance();

    AdapterLink& link() { return *link_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    StatusPanels* pnlStatusBar = nullptr;

    // Status display.
    void ErrorMessage(TAdapterStatus Acknowledge);
    void ResetWarning();
    void setMessage(const QString& panelText); // a window's own text in panel 0

    // The items that follow the number of device windows (Cascade, Tile, ...).
    void setWindowItems(std::vector<QAction*> items) { windowItems_ = std::move(items); }
    void EnableMenus();
    void DisableMenus();

    // Long operations: panel 0 gives its width to the progress panel while they run.
    void beginProgress(int progressWidth = 250);
    void setProgress(int percent);
    void endProgress(int messageWidth = 250);

    // Device windows.
    QMdiSubWindow* addDeviceWindow(DeviceWindow* window);
    QList<DeviceWindow*> deviceWindows() const; // in creation order
    int deviceWindowCount() const;
    DeviceWindow* activeDeviceWindow() const;
    // Closes every device window from the last index down; false when one refused.
    bool closeAllDeviceWindows();

    // Transfers and the I2C frame routines with their status display.
    std::uint32_t BulkWrite(std::uint32_t length, const std::uint8_t* buffer);
    std::uint32_t BulkRead(std::uint32_t length, std::uint8_t* buffer);
    TAdapterStatus I2CWriteByte(std::uint8_t Address, std::uint8_t Subaddress,
                                std::uint8_t DataByte);
    TAdapterStatus I2CReadByte(std::uint8_t Address, std::uint8_t Subaddress,
                               std::vector<std::uint8_t>& ReceiveBuffer);
    TAdapterStatus I2CReadArray(std::uint8_t Address, std::uint8_t Subaddress, int NumBytes,
                                std::vector<std::uint8_t>& ReceiveBuffer);
    std::uint16_t I2CWriteArray(std::uint8_t address, std::uint8_t subaddress,
                                std::uint16_t NumBytes, std::span<const std::uint8_t> Data);

    // The frame's top-level menus with their group numbers; a device window's menu of the same
    // group takes the place of the frame's while that window is active.
    void registerMenuGroup(int group, QMenu* menu);

    // Starts and stops the link (the frame windows call these from their show and destroy).
    void startLink();
    void stopLink();

    // LinkHost.
    void linkMessage(const std::string& text) override;
    void postAttached(std::uint32_t deviceCount) override;
    void postDetached(bool wasActive, std::uint32_t deviceCount) override;
    void postLinkMessage(const std::string& text) override;

protected:
    // GUI-thread halves of the kit's callbacks, for the program's frame window.
    virtual void deviceAttached(std::uint32_t deviceCount);
    virtual void deviceDetached(bool wasActive, std::uint32_t deviceCount);
    void closeEvent(QCloseEvent* event) override;

private slots:
    void subWindowActivated(QMdiSubWindow* window);

private:
    friend class DeviceWindow;
    void deviceWindowDestroyed(DeviceWindow* window);
    void mergeMenus(DeviceWindow* window);

    std::unique_ptr<AdapterLink> link_;
    std::unique_ptr<UsbKit> nullKit_;
    const StatusTable& statusTable_;
    QMdiArea* mdiArea_ = nullptr;
    std::vector<QAction*> windowItems_;
    QList<QPointer<DeviceWindow>> windows_;
    // The frame's own top-level menus by group, and the ones a device window put in their place.
    std::vector<std::pair<int, QMenu*>> frameMenus_;
};
