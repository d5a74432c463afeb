#pragma once
// The SPI configuration dialog: shows the SPI clock and mode of the active adapter (command
// 0x66) and sets them (0x65 mode first, then 0x64 clock), writing the clock and mode panels of
// the status bar. Modeless, without title-bar buttons: only OK and Cancel close it, and each
// opening creates it anew and reads the adapter again.

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace pardune {

class TfrmMain;

// A group box of radio items in columns whose list can be rebuilt; items may carry HTML.
// Selecting from code runs nothing.
class RadioItems : public QWidget {
    Q_OBJECT
public:
    RadioItems(const char* name, const QString& caption, QWidget* parent);
    // Empties the list (nothing selected) and fills it with `items` in `columns` columns.
    void setItems(const QStringList& items, int columns, bool html = false);
    QStringList items() const { return items_; }
    int itemIndex() const; // -1: none
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    // A user's click on item `index`.
    void click(int index);

private:
    QGroupBox* box_;
    QGridLayout* grid_;
    QButtonGroup* buttons_;
    QStringList items_;
    QString name_;
};

// One clock of the list: its caption, the code of 0x64 and the text of ClockPanel.
struct ClockItem {
    const char* caption;
    std::uint8_t code;
    const char* panelText;
};
// The list for a firmware revision: "6 MHz" first above 80.
const std::vector<ClockItem>& clockItems(std::uint8_t firmwareRevision);
// The four mode items as HTML.
const QStringList& modeItems();

class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(TfrmMain& frame, QWidget* parent = nullptr);
    ~TfrmConfig() override; // FormDestroy

    RadioItems* rdgFrequency = nullptr;
    RadioItems* grbSPI_Mode = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void FormShow();
    void btnOKClick();
    void btnCancelClick();
    // Escape does not close the dialog.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void release();

    TfrmMain& main_;
    std::vector<ClockItem> clocks_; // the list shown
    bool releasing_ = false;
    bool shown_ = false;
};

extern QPointer<TfrmConfig> frmConfig;

} // namespace pardune
