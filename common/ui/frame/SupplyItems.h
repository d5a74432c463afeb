#pragma once
// The two target supplies of the adapter as both frame windows show and switch them: the
// Options items "Enable 3.3V Output Power" and "Enable 5V Output Power" (checked = on, with an
// on or off lamp) and panels 3 and 4 of the status bar. Switching a supply on asks the program's
// power warning first while the frame's ShowWarning is true.

#include <QObject>

#include <array>
#include <functional>

class MainFrame;
class QAction;

class SupplyItems : public QObject {
    Q_OBJECT
public:
    enum Supply { Supply3V3 = 0, Supply5V = 1 };

    // `confirm` shows the power warning modally and returns true when it ended with OK.
    SupplyItems(MainFrame& frame, std::function<bool()> confirm);

    // mnu3VPower and mnu5VPower, owned by the frame; the program puts them into its menu.
    QAction* item(Supply supply) const { return items_[supply]; }

    // The items' handler (also bound to the status-bar panel and any other item that switches
    // the supply): warn first when switching on, then toggle and send the switch frame. A frame
    // not sent whole leaves the supply unchecked.
    void click(Supply supply);
    // The state an adapter reported.
    void showState(Supply supply, bool on);
    // No adapter: both unchecked, gray "Off" texts; `icons` also shows the off lamps.
    void reset(bool icons);

private:
    MainFrame& frame_;
    std::function<bool()> confirm_;
    std::array<QAction*, 2> items_{};
};
