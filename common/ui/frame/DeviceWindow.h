#pragma once
// The base of every device window: an MDI child of the frame window that clears the status
// text when it becomes active, frees itself when closed, tells the frame when it goes, filters
// hex keys and merges its menus into the frame's menu bar.

#include <QMessageBox>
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
        bool hexKeyFilter = false;   // FormKeyPress: text fields take only hex keys
        bool disableMenusWhenLast = true;
        bool openMaximized = false; // the MDI frame is maximised the first time it is shown
        bool resetOnDestroy = true; // FormDestroy clears panel 0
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

    // File > Close of this window (MainFrame::fileClose): closes it through its MDI frame;
    // false when it refused.
    bool closeWindow();

protected:
    // Closing, in this order: the window's own work before it closes (stopping a loop that
    // runs, FormCloseQuery: false keeps it open); then, when it has unsaved changes, the
    // question "Save changes?" (Yes, No, Cancel): Cancel keeps the window, No closes it, Yes
    // saves first and closes once the save has succeeded (a cancelled or failed save keeps the
    // window and its changes).
    virtual bool FormCloseQuery() { return true; }
    // Also what the end of a desktop session that allows no questions looks for.
    virtual bool hasUnsavedChanges() const { return false; }
    // Saves the changes; false when the save was cancelled or failed.
    virtual bool saveChanges() { return true; }
    // Runs when the window becomes the active one, after the status text was cleared.
    virtual void FormActivate() {}
    // The question "Save changes?" (with `buttons`) when the window has unsaved changes, asked
    // with the window brought to the front; true when they may go (none, No, or Yes and saved).
    bool settleUnsavedChanges(QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                     QMessageBox::No |
                                                                     QMessageBox::Cancel);
    // A question about this window's contents, asked with the window brought to the front: the
    // answer is about the window in view, whichever one was in front (and even when it was
    // minimised) when the question came.
    QMessageBox::StandardButton askInFront(const QString& text,
                                           QMessageBox::StandardButtons buttons);
    // Makes the window the active one, in front of the others (restored when minimised).
    void bringToFront();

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
