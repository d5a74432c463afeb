#include "ui/frame/MainFrame.h"

#include "link/Clock.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/FrameSteps.h"
#include "ui/frame/SessionSeam.h"
#include "ui/frame/SupplyItems.h"
#include "ui/frame/WebUpdate.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QProgressBar>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>

namespace {
QPointer<MainFrame> currentFrame;

// A kit that never finds an adapter, for a frame started without USB.
class NoUsbKit : public UsbKit {
public:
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
    bool timedOut(KitStatus) const override { return false; }
};
} // namespace

// Around every piece of work that may choose another adapter: signals activeAdapterChanged when
// the outermost one ends with another active adapter than it began with.
class MainFrame::AdapterWatch {
public:
    explicit AdapterWatch(MainFrame& frame) : frame_(frame), before_(frame.link_->activeDevice()) {
        ++frame_.adapterWatches_;
    }
    ~AdapterWatch() {
        if (--frame_.adapterWatches_ != 0)
            return;
        if (frame_.link_->activeDevice() != before_)
            emit frame_.activeAdapterChanged();
        // Comings and goings that a box of this work let in run once its handler has returned.
        if (!frame_.adapterEvents_.empty() && !frame_.runningAdapterEvents_)
            QMetaObject::invokeMethod(
                &frame_, [frame = &frame_] { frame->runAdapterEvents(); }, Qt::QueuedConnection);
    }
    AdapterWatch(const AdapterWatch&) = delete;
    AdapterWatch& operator=(const AdapterWatch&) = delete;

private:
    MainFrame& frame_;
    DeviceHandle before_;
};

MainFrame::MainFrame(UsbKit* kit, const StatusTable& statusTable,
                     const std::vector<PanelSpec>& panels, QWidget* parent)
    : QMainWindow(parent), statusTable_(statusTable) {
    if (!kit) {
        nullKit_ = std::make_unique<NoUsbKit>();
        kit = nullKit_.get();
    }
    link_ = std::make_unique<AdapterLink>(*kit, *this);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(QColor(0x7D, 0x8A, 0x99));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    pnlStatusBar = new StatusPanels(panels, this);
    setStatusBar(pnlStatusBar);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainFrame::subWindowActivated);
    currentFrame = this;
}

MainFrame::~MainFrame() {
    if (startsWhenShown_) {
        PutRegistryData();
        stopLink();
    }
    // The MDI area outlives this part of the frame; it must not call back into it.
    disconnect(mdiArea_, nullptr, this, nullptr);
    // Device windows go first, while the frame is still whole, closed ones waiting for their
    // deletion included; each one takes itself off windows_ as it goes, so the loop works on a
    // copy.
    const QList<QPointer<DeviceWindow>> windows = windows_;
    for (const auto& window : windows)
        delete window.data();
    stopLink();
}

MainFrame* MainFrame::instance() {
    return currentFrame.data();
}

void MainFrame::setUpProgram(const WebUpdateSpec& update, std::function<bool()> confirmPower) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    webUpdate_ = new WebUpdate(update, this);
    supplies_ = new SupplyItems(*this, std::move(confirmPower));
    mnu3VPower = supplies_->item(SupplyItems::Supply3V3);
    mnu5VPower = supplies_->item(SupplyItems::Supply5V);
    setRegistryKey(update.organisation, update.application);
    GetRegistryData();
    startsWhenShown_ = true;
    // Qt closes no window when the session ends: without this, changes would go unasked.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &MainFrame::sessionEnds,
            Qt::DirectConnection);
}

void MainFrame::addWindowItems(QMenu* menu, const QStringList& captions,
                               std::vector<QAction*> more) {
    WindowCascadeItem = namedItem(menu, "WindowCascadeItem", captions.value(0), false);
    WindowTileItem = namedItem(menu, "WindowTileItem", captions.value(1), false);
    WindowMinimizeItem = namedItem(menu, "WindowMinimizeItem", captions.value(2), false);
    connect(WindowCascadeItem, &QAction::triggered, this, &MainFrame::WindowCascadeItemClick);
    connect(WindowTileItem, &QAction::triggered, this, &MainFrame::WindowTileItemClick);
    connect(WindowMinimizeItem, &QAction::triggered, this, &MainFrame::WindowMinimizeItemClick);
    listWindowsIn(menu);
    more.insert(more.begin(), {WindowCascadeItem, WindowTileItem, WindowMinimizeItem});
    setWindowItems(std::move(more));
}

void MainFrame::setFrameMenus(std::initializer_list<std::pair<int, QMenu*>> menus) {
    for (const auto& [group, menu] : menus) {
        registerMenuGroup(group, menu);
        menuBar()->addMenu(menu);
    }
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startsWhenShown_ || shown_ || event->spontaneous())
        return;
    shown_ = true;
    centreOnScreen(this);
    // The platform window is not even mapped yet: the start waits for its first expose.
    startPending_ = true;
    windowHandle()->installEventFilter(this);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    QWindow* window = windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed()) {
        // The widget window paints the frame and flushes it to the screen while it handles this
        // expose, after this filter: the start, queued now, runs once the frame is on the screen.
        // The filter goes with it, so the start is queued once.
        window->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this, [this] { start(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::start() {
    // The start's work writes the status texts of every adapter it chooses, one after the other:
    // its own and that of the arrivals the kit posted while the link registered, which run after
    // it, in the order they came. The status bar shows what that work leaves, painted once when
    // it is over: the marker that ends the hold is queued behind all of it.
    pnlStatusBar->holdPaints();
    FormShow();
    startPending_ = false;
    QMetaObject::invokeMethod(
        this, [this] { pnlStatusBar->releasePaints(); }, Qt::QueuedConnection);
}

KitStatus MainFrame::waitForAttach(std::uint32_t timeoutMs) {
    // The link's wait, a slice at a time; between slices the frame's events run, but for the
    // user's: the window repaints when it is exposed or resized, while clicks and keys wait in
    // the queue until the start is over. An arrival's work posted meanwhile waits behind the
    // start (adapterEvent), as it does while any adapter is being chosen.
    constexpr std::uint32_t SliceMs = 10;
    Clock& clock = programClock();
    const std::uint64_t end = clock.nowUs() + std::uint64_t{timeoutMs} * 1000;
    for (;;) {
        const std::uint64_t now = clock.nowUs();
        const std::uint64_t leftMs = now < end ? (end - now + 999) / 1000 : 0;
        const auto slice = static_cast<std::uint32_t>(std::min<std::uint64_t>(leftMs, SliceMs));
        const KitStatus status = link_->waitForAttach(slice);
        if (status != AdapterLink::WaitTimeout || leftMs <= SliceMs)
            return status;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool MainFrame::showAndStart(int timeoutMs) {
    show();
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // the wait below looks at the deadline at least this often
    wake.start(10);
    while (startPending_ && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return !startPending_;
}

void MainFrame::FormShow() {
    startLink();
}

void MainFrame::mnu3VPowerClick() {
    supplies_->click(SupplyItems::Supply3V3);
}

void MainFrame::mnu5VPowerClick() {
    supplies_->click(SupplyItems::Supply5V);
}

void MainFrame::mnuUpdateClick() {
    runWebUpdate(*webUpdate_, this);
}

void MainFrame::WindowCascadeItemClick() {
    cascadeDeviceWindows();
}

void MainFrame::WindowTileItemClick() {
    tileDeviceWindows();
}

void MainFrame::WindowMinimizeItemClick() {
    minimizeDeviceWindows();
}

void MainFrame::ExitClick() {
    fileExit();
}

void MainFrame::setRegistryKey(const QString& organisation, const QString& application) {
    organisation_ = organisation;
    application_ = application;
}

void MainFrame::GetRegistryData() {
    // A key that cannot be read gives missing values: both flags true.
    QSettings settings(organisation_, application_);
    ShowSplash = settings.value(QStringLiteral("ShowSplash"), true).toBool();
    ShowWarning = settings.value(QStringLiteral("ShowWarning"), true).toBool();
}

void MainFrame::PutRegistryData() {
    QSettings settings(organisation_, application_);
    settings.setValue(QStringLiteral("ShowSplash"), ShowSplash);
    settings.setValue(QStringLiteral("ShowWarning"), ShowWarning);
    settings.sync();
}

RegisterIo MainFrame::registerIo(RegisterIo::Address address) {
    return RegisterIo(
        link(), [this](TAdapterStatus status) { ErrorMessage(status); }, std::move(address));
}

void MainFrame::ErrorMessage(TAdapterStatus Acknowledge) {
    // A code without a text (in a table without fallback) leaves the panel as it was.
    if (statusTable_.shows(Acknowledge))
        pnlStatusBar->setPanelText(0, QString::fromStdString(statusTable_.panelText(Acknowledge)));
    pnlStatusBar->refresh();
}

void MainFrame::ResetWarning() {
    pnlStatusBar->setPanelText(0, QString());
}

void MainFrame::setMessage(const QString& panelText) {
    pnlStatusBar->setPanelText(0, panelText);
}

void MainFrame::EnableMenus() {
    for (QAction* item : windowItems_)
        item->setEnabled(true);
}

void MainFrame::DisableMenus() {
    for (QAction* item : windowItems_)
        item->setEnabled(false);
}

void MainFrame::cascadeDeviceWindows() {
    mdiArea_->cascadeSubWindows();
}

void MainFrame::tileDeviceWindows() {
    mdiArea_->tileSubWindows();
}

void MainFrame::minimizeDeviceWindows() {
    const QList<DeviceWindow*> windows = deviceWindows();
    for (auto i = windows.size() - 1; i >= 0; --i)
        if (QMdiSubWindow* sub = windows[i]->subWindow())
            sub->showMinimized();
}

void MainFrame::listWindowsIn(QMenu* menu) {
    static const char* const listed = "deviceWindowListItem";
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions)
            if (action->property(listed).toBool())
                delete action;
        const QList<QMdiSubWindow*> subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
        if (subs.isEmpty())
            return;
        menu->addSeparator()->setProperty(listed, true);
        int number = 1;
        for (QMdiSubWindow* sub : subs) {
            QString title = sub->windowTitle();
            title.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(title));
            item->setProperty(listed, true);
            item->setCheckable(true);
            item->setChecked(sub == mdiArea_->currentSubWindow());
            QPointer<QMdiSubWindow> target = sub;
            connect(item, &QAction::triggered, this, [this, target] {
                if (target)
                    mdiArea_->setActiveSubWindow(target);
            });
        }
    });
}

void MainFrame::beginProgress(int progressWidth) {
    pnlStatusBar->setPanelWidth(0, 0);
    pnlStatusBar->setPanelWidth(1, progressWidth);
    setProgress(0);
}

void MainFrame::setProgress(int percent) {
    if (auto* bar = pnlStatusBar->progressBar()) {
        bar->setValue(percent);
        bar->repaint();
    }
}

void MainFrame::endProgress(int messageWidth) {
    pnlStatusBar->setPanelWidth(0, messageWidth);
    pnlStatusBar->setPanelWidth(1, 0);
}

QMdiSubWindow* MainFrame::addDeviceWindow(DeviceWindow* window) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    windows_.append(window);
    return sub;
}

QList<DeviceWindow*> MainFrame::deviceWindows() const {
    QList<DeviceWindow*> result;
    for (const auto& window : windows_)
        if (window && !window->isClosing())
            result.append(window.data());
    return result;
}

int MainFrame::deviceWindowCount() const {
    return static_cast<int>(deviceWindows().size());
}

DeviceWindow* MainFrame::activeDeviceWindow() const {
    // The current sub-window is the active one while the program is; it stays known while
    // another program has the focus.
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub ? qobject_cast<DeviceWindow*>(sub->widget()) : nullptr;
}

bool MainFrame::closeAllDeviceWindows() {
    const QList<DeviceWindow*> windows = deviceWindows();
    for (auto i = windows.size() - 1; i >= 0; --i) {
        QPointer<DeviceWindow> window = windows[i];
        if (!window)
            continue; // went with another one
        QWidget* target = window->subWindow() ? static_cast<QWidget*>(window->subWindow())
                                              : static_cast<QWidget*>(window.data());
        if (!target->close())
            return false;
    }
    return true;
}

bool MainFrame::fileClose(DeviceWindow* window) {
    if (!window)
        window = activeDeviceWindow();
    if (!window)
        return true;
    QWidget* target = window->subWindow() ? static_cast<QWidget*>(window->subWindow())
                                          : static_cast<QWidget*>(window);
    const bool closed = target->close();
    if (deviceWindowCount() == 0)
        DisableMenus();
    return closed;
}

bool MainFrame::fileCloseAll() {
    if (!closeAllDeviceWindows())
        return false;
    ResetWarning();
    DisableMenus();
    return true;
}

bool MainFrame::fileExit() {
    // The frame window is the program's main window: once it has closed, the program ends (its
    // event loop stops with the last window, and the windows it owns go with it).
    return close();
}

void MainFrame::sessionEnds(QSessionManager& manager) {
    SessionSeam& session = sessionSeam();
    if (session.allowsInteraction(manager)) {
        if (!closeAllDeviceWindows())
            session.cancel(manager);
        return;
    }
    QStringList changed;
    for (const DeviceWindow* window : deviceWindows())
        if (window->hasUnsavedChanges())
            changed << window->windowTitle();
    if (changed.isEmpty())
        return;
    session.cancel(manager);
    // Asked only now: a session manager may make the program wait for the grant.
    if (session.allowsErrorInteraction(manager))
        dialogs().message(this, QMessageBox::Warning, QString(),
                          QStringLiteral("The end of the desktop session was called off: "
                                         "unsaved changes are open in %1.")
                              .arg(changed.join(QStringLiteral(", "))),
                          QMessageBox::Ok, QMessageBox::Ok);
}

void MainFrame::deviceWindowDestroyed(DeviceWindow* window) {
    windows_.removeIf([window](const QPointer<DeviceWindow>& w) { return !w || w == window; });
}

void MainFrame::registerMenuGroup(int group, QMenu* menu) {
    frameMenus_.emplace_back(group, menu);
}

void MainFrame::mergeMenus(DeviceWindow* window) {
    QMenuBar* bar = menuBar();
    bar->clear();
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
    std::stable_sort(menus.begin(), menus.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : menus)
        bar->addMenu(entry.second);
}

void MainFrame::subWindowActivated(QMdiSubWindow* sub) {
    DeviceWindow* window = sub ? qobject_cast<DeviceWindow*>(sub->widget()) : nullptr;
    if (!frameMenus_.empty())
        mergeMenus(window);
    if (window)
        window->activated();
}

void MainFrame::startLink() {
    const AdapterWatch watch(*this);
    if (!link_->Initialize())
        return;
    if (!linkRegistered())
        return;
    // Adapters plugged in before the start are in the list already.
    if (link_->deviceCount() > 0) {
        link_->activateHeadIfNone();
        ChooseActiveDevice(1);
        const QList<QAction*> items = adapterItems();
        if (!items.isEmpty())
            items.first()->setChecked(true);
    }
}

void MainFrame::stopLink() {
    link_->Stop();
}

void MainFrame::linkMessage(const std::string& text) {
    dialogs().message(this, QMessageBox::Warning, QString(), QString::fromStdString(text),
                      QMessageBox::Ok, QMessageBox::Ok);
}

// The work of an attach or detach runs later, on the GUI thread, when the adapters may have
// come or gone again: it takes the number of adapters of the moment it runs, not of the moment
// the kit reported, so that no item is built for an adapter that has already left.
void MainFrame::postAttached(std::uint32_t) {
    QMetaObject::invokeMethod(
        this, [this] { adapterEvent([this] { deviceAttached(link_->deviceCount()); }); },
        Qt::QueuedConnection);
}

void MainFrame::postDetached(bool wasActive, std::uint32_t) {
    QMetaObject::invokeMethod(
        this,
        [this, wasActive] {
            adapterEvent([this, wasActive] { deviceDetached(wasActive, link_->deviceCount()); });
        },
        Qt::QueuedConnection);
}

void MainFrame::adapterEvent(std::function<void()> work) {
    // While an adapter is being chosen (a click on its item, a rebuild, an attach or detach
    // under way), a box of that work may let this one in: it waits, with those after it, until
    // that work is over, so that nothing the work still uses (the item clicked, the items being
    // built) goes meanwhile and no rebuild runs inside another.
    adapterEvents_.push_back(std::move(work));
    if (adapterWatches_ == 0 && !runningAdapterEvents_)
        runAdapterEvents();
}

void MainFrame::runAdapterEvents() {
    runningAdapterEvents_ = true;
    while (!adapterEvents_.empty() && adapterWatches_ == 0) {
        const std::function<void()> work = std::move(adapterEvents_.front());
        adapterEvents_.pop_front();
        work();
    }
    runningAdapterEvents_ = false;
}

void MainFrame::postLinkMessage(const std::string& text) {
    QMetaObject::invokeMethod(
        this, [this, text] { linkMessage(text); }, Qt::QueuedConnection);
}

void MainFrame::deviceAttached(std::uint32_t deviceCount) {
    const AdapterWatch watch(*this);
    DeviceAttachMessage(true);
    UpdateMenu(static_cast<int>(deviceCount));
}

void MainFrame::deviceDetached(bool wasActive, std::uint32_t deviceCount) {
    const AdapterWatch watch(*this);
    if (wasActive)
        DeviceAttachMessage(false);
    UpdateMenu(static_cast<int>(deviceCount));
    if (deviceCount == 0)
        UpdateControls();
}

void MainFrame::DeviceAttachMessage(bool) {}

void MainFrame::UpdateControls() {}

void MainFrame::setAdapterMenu(QMenu* menu, int firstIndex) {
    adapterMenu_ = menu;
    adapterIndex_ = firstIndex;
    adapterGroup_ = new QActionGroup(menu);
    adapterGroup_->setExclusive(true);
    const QList<QAction*> items = adapterItems();
    for (QAction* item : items)
        if (!item->isSeparator())
            adapterGroup_->addAction(item);
}

QList<QAction*> MainFrame::adapterItems() const {
    if (!adapterMenu_)
        return {};
    return adapterMenu_->actions().mid(adapterIndex_);
}

void MainFrame::ChooseActiveDevice(int dwDeviceNum) {
    const AdapterWatch watch(*this);
    switch (link_->chooseActive(dwDeviceNum)) {
    case AdapterLink::Choice::NoDevices:
        return;
    case AdapterLink::Choice::Found:
        DeviceAttachMessage(true);
        break;
    case AdapterLink::Choice::NotFound:
        DeviceAttachMessage(false);
        break;
    }
    activeDeviceChosen();
}

QString MainFrame::readSerialCaption() {
    // The serial string descriptor: length, type, then UTF-16 code units; the low byte of each
    // of the first four makes the caption. Bytes that did not arrive show as '?'.
    std::array<std::uint8_t, 10> descriptor{};
    const std::uint32_t got = link_->ReadSerialDescriptor(descriptor.data());
    QString serial;
    for (std::uint32_t index = 2; index <= 8; index += 2)
        serial +=
            index < got && descriptor[index] != 0 ? QChar(descriptor[index]) : QLatin1Char('?');
    return QStringLiteral("SN ") + serial;
}

void MainFrame::UpdateMenu(int ConnectedDevices) {
    const AdapterWatch watch(*this);
    if (adapterMenu_) {
        const QList<QAction*> old = adapterItems();
        for (auto i = old.size() - 1; i >= 0; --i)
            delete old[i];
    }
    int matched = 0;
    for (int i = 1; i <= ConnectedDevices; ++i) {
        ChooseActiveDevice(i);
        const QString caption = readSerialCaption();
        if (!adapterMenu_)
            continue;
        QString text = caption;
        auto* item =
            new QAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")), adapterMenu_);
        item->setObjectName(QStringLiteral("mnuDevice%1").arg(i));
        item->setCheckable(true);
        item->setData(i);
        item->setProperty("caption", caption);
        adapterGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { mnuDeviceClick(item); });
        if (caption == SelectedDevice) {
            item->setChecked(true);
            matched = i;
        }
        adapterMenu_->addAction(item);
    }
    if (ConnectedDevices <= 0) {
        link_->clearActiveDevice();
    } else if (matched > 0) {
        ChooseActiveDevice(matched);
    } else {
        ChooseActiveDevice(1);
        const QList<QAction*> items = adapterItems();
        if (!items.isEmpty()) {
            items.first()->setChecked(true);
            SelectedDevice = items.first()->property("caption").toString();
        }
    }
}

void MainFrame::mnuDeviceClick(QAction* item) {
    const AdapterWatch watch(*this);
    // The item is read before the choice, whose boxes may let anything in.
    const int number = item->data().toInt();
    const QString caption = item->property("caption").toString();
    item->setChecked(true);
    ChooseActiveDevice(number);
    SelectedDevice = caption;
}

void MainFrame::setCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
}

void MainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange && !caption_.isNull() &&
        windowTitle() != caption_)
        setWindowTitle(caption_);
    QMainWindow::changeEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!closeAllDeviceWindows()) {
        event->ignore();
        return;
    }
    event->accept();
}
