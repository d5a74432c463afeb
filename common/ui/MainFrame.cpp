/*
 * Shared frame window: owns the MDI area, the status panels and the adapter link, and tracks its
 * device windows. Device windows register through addDeviceWindow() and leave windows_ through
 * deviceWindowDestroyed(). Their activation swaps their menus into the menu bar by group number.
 * The I2C routines run on the link and put the resulting status into panel 0. The link's callbacks
 * from other threads are queued back onto the GUI thread, where the overridable deviceAttached and
 * deviceDetached run. A static guarded pointer lets instance() reach the last frame built.
 */
#include "MainFrame.h"

#include "DeviceWindow.h"
#include "DialogSeam.h"
#include "I2cRoutines.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QProgressBar>

namespace {
// A QPointer becomes null when its frame is destroyed, so instance() then returns null instead of
// a dangling frame.
QPointer<MainFrame> currentFrame;

// A kit that never finds an adapter, for a frame started without USB.
class NoUsbKit : public UsbKit {
public:
    // Every transfer reports zero bytes moved with status 1, and each status reads as "NO_DEVICE".
    KitStatus init(const std::vector<UsbMatch>&, Events) override { return 0; }
    void uninit() override {}
    KitStatus getDeviceInfo(DeviceHandle, UsbDeviceInfo&) override { return 1; }
    void putDeviceInfo(DeviceHandle) override {}
    KitStatus transferBulk(DeviceHandle, std::uint32_t, bool, std::uint8_t*, std::uint32_t,
                           std::uint32_t& moved, std::uint32_t) override {
        moved = 0;
        return 1;
    }
    KitStatus transferDefaultPipe(DeviceHandle, bool, std::uint8_t*, std::uint32_t,
                                  std::uint32_t& moved, const std::array<std::uint8_t, 8>&,
                                  std::uint32_t) override {
        moved = 0;
        return 1;
    }
    std::string statusText(KitStatus) const override { return "NO_DEVICE"; }
};
} // namespace

MainFrame::MainFrame(UsbKit* kit, const StatusTable& statusTable,
                     const std::vector<PanelSpec>& panels, QWidget* parent)
    : QMainWindow(parent), statusTable_(statusTable) {
    // The substitute kit is owned by the frame, so the reference handed to AdapterLink stays valid
    // while the frame lives.
    if (!kit) {
        nullKit_ = std::make_unique<NoUsbKit>();
        kit = nullKit_.get();
    }
    link_ = std::make_unique<AdapterLink>(*kit, *this);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    pnlStatusBar = new StatusPanels(panels, this);
    setStatusBar(pnlStatusBar);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainFrame::subWindowActivated);
    currentFrame = this;
}

MainFrame::~MainFrame() {
    // Device windows go first, while the frame is still whole.
    for (const auto& window : windows_)
        delete window.data();
    stopLink();
}

MainFrame* MainFrame::instance() { return currentFrame.data(); }

void MainFrame::ErrorMessage(TAdapterStatus Acknowledge) {
    pnlStatusBar->setPanelText(
        0, QString::fromStdString(statusTable_.panelText(Acknowledge)));
}

void MainFrame::ResetWarning() { pnlStatusBar->setPanelText(0, QString()); }

void MainFrame::setMessage(const QString& panelText) { pnlStatusBar->setPanelText(0, panelText); }

void MainFrame::EnableMenus() {
    for (QAction* item : windowItems_)
        item->setEnabled(true);
}

void MainFrame::DisableMenus() {
    for (QAction* item : windowItems_)
        item->setEnabled(false);
}

void MainFrame::beginProgress(int progressWidth) {
    // Panel 0 shrinks to nothing while panel 1, the progress panel, takes the given width;
    // endProgress() reverses this.
    pnlStatusBar->setPanelWidth(0, 0);
    pnlStatusBar->setPanelWidth(1, progressWidth);
    setProgress(0);
}

void MainFrame::setProgress(int percent) {
    if (auto* bar = pnlStatusBar->progressBar()) {
        bar->setValue(percent);
        // Repainting at once lets the bar move during a long operation that does not return to the
        // event loop.
        bar->repaint();
    }
}

void MainFrame::endProgress(int messageWidth) {
    pnlStatusBar->setPanelWidth(0, messageWidth);
    pnlStatusBar->setPanelWidth(1, 0);
}

QMdiSubWindow* MainFrame::addDeviceWindow(DeviceWindow* window) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    // Closing the sub-window then deletes it together with the device window inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    windows_.append(window);
    return sub;
}

QList<DeviceWindow*> MainFrame::deviceWindows() const {
    QList<DeviceWindow*> result;
    for (const auto& window : windows_)
        if (window)
            result.append(window.data());
    return result;
}

int MainFrame::deviceWindowCount() const { return static_cast<int>(deviceWindows().size()); }

DeviceWindow* MainFrame::activeDeviceWindow() const {
    QMdiSubWindow* sub = mdiArea_->activeSubWindow();
    return sub ? qobject_cast<DeviceWindow*>(sub->widget()) : nullptr;
}

bool MainFrame::closeAllDeviceWindows() {
    // A copy is iterated because each close can shrink windows_ through deviceWindowDestroyed().
    const QList<DeviceWindow*> windows = deviceWindows();
    for (auto i = windows.size() - 1; i >= 0; --i) {
        QPointer<DeviceWindow> window = windows[i];
        // A window inside a sub-window is closed through it, so WA_DeleteOnClose applies;
        // otherwise the window itself is closed.
        QWidget* target = window->subWindow() ? static_cast<QWidget*>(window->subWindow())
                                              : static_cast<QWidget*>(window.data());
        // The first window that refuses stops the loop; the windows after it in the list are
        // already closed.
        if (!target->close())
            return false;
    }
    return true;
}

void MainFrame::deviceWindowDestroyed(DeviceWindow* window) {
    // Also drops entries whose window is already gone, so the list never keeps dead guarded
    // pointers.
    windows_.removeIf([window](const QPointer<DeviceWindow>& w) { return !w || w == window; });
}

void MainFrame::registerMenuGroup(int group, QMenu* menu) { frameMenus_.emplace_back(group, menu); }

void MainFrame::mergeMenus(DeviceWindow* window) {
    QMenuBar* bar = menuBar();
    bar->clear();
    // Example: frame groups 1 File and 3 Window, active window gives 2 Edit and 3 Tools: group 3
    // is replaced, group 2 appended, and sorting yields File, Edit, Tools.
    std::vector<std::pair<int, QMenu*>> menus = frameMenus_;
    if (window) {
        for (const auto& [group, menu] : window->mergedMenus()) {
            auto it = std::find_if(menus.begin(), menus.end(),
                                   [g = group](const auto& m) { return m.first == g; });
            if (it != menus.end())
                it->second = menu;
            else
                menus.emplace_back(group, menu);
        }
    }
    // A stable sort keeps entries of the same group in the order they were added.
    std::stable_sort(menus.begin(), menus.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : menus)
        bar->addMenu(entry.second);
}

void MainFrame::subWindowActivated(QMdiSubWindow* sub) {
    DeviceWindow* window = sub ? qobject_cast<DeviceWindow*>(sub->widget()) : nullptr;
    // A null sub (no active sub-window) restores the frame's own menus; without registered groups
    // the bar is left alone.
    if (!frameMenus_.empty())
        mergeMenus(window);
    if (window)
        window->activated();
}

std::uint32_t MainFrame::BulkWrite(std::uint32_t length, const std::uint8_t* buffer) {
    return link_->BulkWrite(length, buffer);
}

std::uint32_t MainFrame::BulkRead(std::uint32_t length, std::uint8_t* buffer) {
    return link_->BulkRead(length, buffer);
}

TAdapterStatus MainFrame::I2CWriteByte(std::uint8_t Address, std::uint8_t Subaddress,
                                       std::uint8_t DataByte) {
    const TAdapterStatus status = ::I2CWriteByte(*link_, Address, Subaddress, DataByte);
    ErrorMessage(status);
    return status;
}

TAdapterStatus MainFrame::I2CReadByte(std::uint8_t Address, std::uint8_t Subaddress,
                                      std::vector<std::uint8_t>& ReceiveBuffer) {
    const TAdapterStatus status = ::I2CReadByte(*link_, Address, Subaddress, ReceiveBuffer);
    ErrorMessage(status);
    return status;
}

TAdapterStatus MainFrame::I2CReadArray(std::uint8_t Address, std::uint8_t Subaddress,
                                       int NumBytes, std::vector<std::uint8_t>& ReceiveBuffer) {
    const TAdapterStatus status =
        ::I2CReadArray(*link_, Address, Subaddress, NumBytes, ReceiveBuffer);
    ErrorMessage(status);
    return status;
}

std::uint16_t MainFrame::I2CWriteArray(std::uint8_t address, std::uint8_t subaddress,
                                       std::uint16_t NumBytes,
                                       std::span<const std::uint8_t> Data) {
    // Unlike the other routines, this one returns the routine's count and leaves the status panel
    // untouched.
    return ::I2CWriteArray(*link_, address, subaddress, NumBytes, Data);
}

void MainFrame::startLink() { link_->Initialize(); }

void MainFrame::stopLink() { link_->Stop(); }

void MainFrame::linkMessage(const std::string& text) {
    dialogs().message(this, QMessageBox::Warning, QString(), QString::fromStdString(text),
                      QMessageBox::Ok, QMessageBox::Ok);
}

void MainFrame::postAttached(std::uint32_t deviceCount) {
    // Queued invocation runs the handler later on the frame's GUI thread, whatever thread the kit
    // called from.
    QMetaObject::invokeMethod(
        this, [this, deviceCount] { deviceAttached(deviceCount); }, Qt::QueuedConnection);
}

void MainFrame::postDetached(bool wasActive, std::uint32_t deviceCount) {
    QMetaObject::invokeMethod(
        this, [this, wasActive, deviceCount] { deviceDetached(wasActive, deviceCount); },
        Qt::QueuedConnection);
}

void MainFrame::postLinkMessage(const std::string& text) {
    // The text is captured by value, so it stays valid after the caller's string is gone.
    QMetaObject::invokeMethod(
        this, [this, text] { linkMessage(text); }, Qt::QueuedConnection);
}

// Empty defaults; a program's frame window overrides them to react.
void MainFrame::deviceAttached(std::uint32_t) {}

void MainFrame::deviceDetached(bool, std::uint32_t) {}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!closeAllDeviceWindows()) {
        // Ignoring the event keeps the frame open when any device window refused to close.
        event->ignore();
        return;
    }
    event->accept();
}
