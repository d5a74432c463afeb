#pragma once
// What both programs' frame windows share: the MDI area, the status bar, the adapter link and
// its hand-over of attach and detach to the GUI thread, the adapter items of the Options menu,
// the status display, the window items that follow the device windows, the progress panel and
// the two persisted flags.
//
// The adapter items: the program hands its Options menu to setAdapterMenu(); from position
// `firstIndex` on that menu holds one radio item per attached adapter, captioned "SN " and the
// first four characters of the adapter's serial string. Attach and detach run, on the GUI
// thread: DeviceAttachMessage (the program's status query), UpdateMenu (the rebuild, which
// chooses every adapter in turn to read its serial string and then the one the user chose
// before, by caption, or else the first) and, when no adapter is left, UpdateControls.

#include "devices/RegisterIo.h"
#include "link/AdapterLink.h"
#include "link/StatusTexts.h"
#include "ui/frame/StatusPanels.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class DeviceWindow;
class SupplyItems;
class WebUpdate;
struct WebUpdateSpec;
class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSessionManager;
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

    // The frame's caption, kept exactly: a maximised device window does not append
    // " - [its caption]" to it, as QMdiSubWindow otherwise does.
    void setCaption(const QString& caption);

    AdapterLink& link() { return *link_; }
    QMdiArea* mdiArea() const { return mdiArea_; }
    StatusPanels* pnlStatusBar = nullptr;

    // Persisted in QSettings(organisation, application); a missing value reads as true.
    bool ShowSplash = true;
    bool ShowWarning = true;
    void setRegistryKey(const QString& organisation, const QString& application);
    QString registryOrganisation() const { return organisation_; }
    QString registryApplication() const { return application_; }
    void GetRegistryData();
    void PutRegistryData();

    // The program's own frame: named "frmMain", freed when closed, with the target supply items
    // mnu3VPower and mnu5VPower (`confirmPower` is the power warning asked before a supply goes
    // on), the update item of `update` and the two flags read from its settings key. Shown the
    // first time (not by the system), it is centred on its screen and starts the link
    // (FormShow) once it has been painted: the menus, the status bar and its start texts are on
    // the screen before the adapters are brought in step. When it goes (FormDestroy) the flags
    // go back to the settings, then the link stops, before its device windows go.
    void setUpProgram(const WebUpdateSpec& update, std::function<bool()> confirmPower);
    // True from the program frame's first showing until its start has run.
    bool startPending() const { return startPending_; }
    // Shows the frame and runs the event loop until its start has run, for at most `timeoutMs`
    // of real time; false when the start has still not run (the window was never exposed).
    // What drives a program frame without a user (tests, the screenshot tools) starts it so.
    bool showAndStart(int timeoutMs = 5000);
    QAction* mnu3VPower = nullptr;
    QAction* mnu5VPower = nullptr;
    // The window items Cascade, Tile and Minimize All (`captions`) at the top of `menu`, the
    // list of device windows below them; they and `more` follow the number of device windows.
    void addWindowItems(QMenu* menu, const QStringList& captions, std::vector<QAction*> more = {});
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    SupplyItems& supplies() { return *supplies_; }
    WebUpdate& webUpdate() { return *webUpdate_; }
    // The frame's top-level menus with their group numbers, in the menu bar in this order.
    void setFrameMenus(std::initializer_list<std::pair<int, QMenu*>> menus);

    // Status display.
    void ErrorMessage(TAdapterStatus Acknowledge);
    // Register transfers on this frame's link whose statuses this frame shows.
    RegisterIo registerIo(RegisterIo::Address address);
    void ResetWarning();
    void setMessage(const QString& panelText); // a window's own text in panel 0

    // The items that follow the number of device windows (Cascade, Tile, ...).
    void setWindowItems(std::vector<QAction*> items) { windowItems_ = std::move(items); }
    void EnableMenus();
    void DisableMenus();
    // Window menu work: cascade, tile, minimize every device window (last first), and the list
    // of open device windows that `menu` shows below its own items.
    void cascadeDeviceWindows();
    void tileDeviceWindows();
    void minimizeDeviceWindows();
    void listWindowsIn(QMenu* menu);

    // Long operations: panel 0 gives its width to the progress panel while they run.
    void beginProgress(int progressWidth = 250);
    void setProgress(int percent);
    void endProgress(int messageWidth = 250);

    // Device windows.
    QMdiSubWindow* addDeviceWindow(DeviceWindow* window);
    QList<DeviceWindow*> deviceWindows() const; // open ones, in creation order
    int deviceWindowCount() const;
    DeviceWindow* activeDeviceWindow() const;
    // Closes every device window from the last index down, each through its own close handling;
    // false when one refused (the ones before it stay open).
    bool closeAllDeviceWindows();

    // File > Close, Close All and Exit: the frame's items and every device window's run these.
    // A window that refuses to close (its save question was cancelled) stops the command: the
    // program keeps running and the window items stay enabled. Each returns false then.
    //   fileClose    closes `window` (the active device window when null; nothing when none
    //                is); the window items go off when no device window is left.
    //   fileCloseAll closes every device window, the last one first, then empties panel 0 and
    //                turns the window items off.
    //   fileExit     closes the frame window, which closes every device window, the last one
    //                first; the program ends with its main window.
    bool fileClose(DeviceWindow* window = nullptr);
    bool fileCloseAll();
    bool fileExit();
    // The desktop session ends (log out, shut down; the program's frame answers the application's
    // commitDataRequest with this). Where the session manager lets the program ask, the device
    // windows close as on Exit, each asking its questions in front, the last one first: a window
    // that stays (Cancel, a save that did not happen) calls the end of the session off. The frame
    // itself stays until the session manager ends the program, since another program may still
    // call the end off. Where it may not ask, nothing closes, and the end is called off when any
    // device window holds unsaved changes: they stay on the screen rather than go unasked. Where
    // it grants only the telling of errors, one message box says that the changes of the windows
    // it names called the end off.
    void sessionEnds(QSessionManager& manager);

    // The frame's top-level menus with their group numbers; a device window's menu of the same
    // group takes the place of the frame's while that window is active.
    void registerMenuGroup(int group, QMenu* menu);

    // Starts and stops the link (a program frame starts it once it has first been painted, and
    // stops it when destroyed). Starting makes the first adapter present the active one and
    // checks the first adapter item.
    void startLink();
    void stopLink();

    // Adapter items: `menu` holds them from `firstIndex` on; the item there at the start (the
    // disabled "No device connected") is replaced by the first rebuild.
    void setAdapterMenu(QMenu* menu, int firstIndex);
    QList<QAction*> adapterItems() const;
    // Caption of the adapter item the user chose last, kept across rebuilds.
    QString SelectedDevice;
    // Makes the n-th adapter (1-based) active and shows its state.
    void ChooseActiveDevice(int dwDeviceNum);
    // Rebuilds the adapter items for `ConnectedDevices` adapters.
    void UpdateMenu(int ConnectedDevices);
    // An adapter item was clicked.
    void mnuDeviceClick(QAction* item);

    // LinkHost.
    void linkMessage(const std::string& text) override;
    void postAttached(std::uint32_t deviceCount) override;
    void postDetached(bool wasActive, std::uint32_t deviceCount) override;
    void postLinkMessage(const std::string& text) override;

public slots:
    // The handlers both programs' frames share.
    void mnu3VPowerClick();
    void mnu5VPowerClick();
    void mnuUpdateClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowMinimizeItemClick();
    void ExitClick();

signals:
    // The link's active adapter is another one than before, or none is left: adapter items
    // chosen, an adapter attached or detached. A window whose loop works on the bus until the
    // user stops it stops there, since its next transfer would reach another adapter's bus.
    // Signalled once, when the choosing is over (the rebuild of the adapter items makes every
    // adapter active in turn and comes back to the chosen one: no change unless that differs).
    void activeAdapterChanged();

protected:
    // GUI-thread halves of the kit's callbacks: the attach and detach work described above.
    virtual void deviceAttached(std::uint32_t deviceCount);
    virtual void deviceDetached(bool wasActive, std::uint32_t deviceCount);
    // The program's status display when an adapter becomes active (true) or none is (false).
    virtual void DeviceAttachMessage(bool Attached);
    // The program's state without adapters, when the last one has gone.
    virtual void UpdateControls();
    // Runs at the end of every ChooseActiveDevice that found a list (a program's extra query).
    virtual void activeDeviceChosen() {}
    // Runs in startLink once the kit took the registration, before the first adapter is chosen
    // (a program that waits for the adapters present at start waits here); false ends the
    // start without choosing an adapter.
    virtual bool linkRegistered() { return true; }
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormShow(); // starts the link
    // Waits, as the link does, at most `timeoutMs` for an adapter to attach, while the window
    // goes on painting (for a start that waits for the adapters present).
    KitStatus waitForAttach(std::uint32_t timeoutMs);

private slots:
    void subWindowActivated(QMdiSubWindow* window);

private:
    friend class DeviceWindow;
    class AdapterWatch;
    void deviceWindowDestroyed(DeviceWindow* window);
    // Runs the GUI-thread half of an attach or detach, in the order they came, or keeps it until
    // the choosing of an adapter under way is over.
    void adapterEvent(std::function<void()> work);
    void runAdapterEvents();
    void mergeMenus(DeviceWindow* window);
    // The program frame's start, queued at its first expose.
    void start();
    QString readSerialCaption();

    std::unique_ptr<AdapterLink> link_;
    std::unique_ptr<UsbKit> nullKit_;
    const StatusTable& statusTable_;
    QMdiArea* mdiArea_ = nullptr;
    std::vector<QAction*> windowItems_;
    QList<QPointer<DeviceWindow>> windows_;
    // The frame's own top-level menus by group, and the ones a device window put in their place.
    std::vector<std::pair<int, QMenu*>> frameMenus_;
    QString caption_;
    QString organisation_;
    QString application_;
    QMenu* adapterMenu_ = nullptr;
    int adapterIndex_ = 0;
    QActionGroup* adapterGroup_ = nullptr;
    int adapterWatches_ = 0;                          // AdapterWatch nesting
    std::deque<std::function<void()>> adapterEvents_; // attach and detach work kept waiting
    bool runningAdapterEvents_ = false;
    SupplyItems* supplies_ = nullptr;
    WebUpdate* webUpdate_ = nullptr;
    bool startsWhenShown_ = false;
    bool shown_ = false;
    bool startPending_ = false; // shown, the start has not run yet
};
