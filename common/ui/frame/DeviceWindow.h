#pragma once
// The base of every device window: an MDI child of the frame window that clears the status
// text when it becomes active, frees itself when closed, tells the frame when it goes, filters
// hex keys and merges its menus into the frame's menu bar.

#include <QPointer>
#include <QWidget>

#include <vector>

#include "ui/frame/MainFrame.h"

class QMdiSubWindow;
class QMenu;

class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool resetOnActivate = true; // FormActivate clears panel 0
        bool hexKeyFilter = false;   // FormKeyPress lets only hex keys through
        bool disableMenusWhenLast = true;
        bool openMaximized = false; // the MDI frame is maximised the first time it is shown
    };

    explicit DeviceWindow(MainFrame* frame, Options options);
    explicit DeviceWindow(MainFrame* frame) : DeviceWindow(frame, Options{}) {}
    ~DeviceWindow() override;

    MainFrame* frame() const { return frame_; }
    // True once the window accepted its close (it is deleted soon after).
    bool isClosing() const { return closing_; }
    QMdiSubWindow* subWindow() const;
    // Shows the window in the frame's MDI area (adds it there first).
    void showInFrame();
    // showInFrame(), then maximises the window's MDI frame.
    void showMaximizedInFrame();
    // Menus merged into the frame's menu bar by group while this window is active.
    void addMergedMenu(int group, QMenu* menu);
    const std::vector<std::pair<int, QMenu*>>& mergedMenus() const { return menus_; }
    void setHexKeyFilter(bool on) { options_.hexKeyFilter = on; }

    // Sets the caption of the window and of its MDI frame.
    void setCaption(const QString& caption);

protected:
    // A window's own questions before it closes (a save prompt, stopping a cyclic read).
    // Returning false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // Runs when the window becomes the active one, after the status text was cleared.
    virtual void FormActivate() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    friend class MainFrame;
    void activated();
    void watchChildren(QObject* object);

    QPointer<MainFrame> frame_; // empties itself should the frame go first
    Options options_;
    bool closing_ = false;
    bool maximizedOnce_ = false;
    std::vector<std::pair<int, QMenu*>> menus_;
};
