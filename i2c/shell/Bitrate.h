#pragma once
// The I2C bit-rate dialog: the bus clock in kHz and the two SCL dividers of the adapter, which
// follow each other as the user changes one of them. The frame's I2CFrequency, I2SCLH and I2SCLL
// change at once; the adapter gets the dividers with OK.

#include <QDialog>
#include <QPointer>

#include <cstdint>

class QLabel;
class QPushButton;
class QSpinBox;

namespace kelmora {

class TfrmMain;

// numerator / denominator rounded to the nearest integer, halves to the even neighbour
// (8000 / 128 = 62.5 gives 62). The denominator must not be 0.
std::int32_t divideRoundHalfEven(std::int32_t numerator, std::int32_t denominator);

// The adapter's clock for the SCL dividers: 8000 kHz / (high + low), rounded halves to even.
std::int32_t busClockKHz(std::uint8_t sclHigh, std::uint8_t sclLow);

class TfrmBitrate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBitrate(TfrmMain& frame);
    ~TfrmBitrate() override;

    QSpinBox* edtFrequency = nullptr;
    QSpinBox* spnSCLh = nullptr;
    QSpinBox* spnSCLl = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnOK = nullptr;

public slots:
    void FormCreate();
    // The change handlers run only while their control has the input focus, so values set
    // from code do not echo: Enter attaches a control's handler, Exit detaches it.
    void spnSCLhEnter();
    void spnSCLhExit();
    void spnSCLlEnter();
    void spnSCLlExit();
    void edtFrequencyEnter();
    void edtFrequencyExit();
    void spnSCLChange();
    void edtFrequencyChange();
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmMain& frame_;
    QMetaObject::Connection sclhChange_, scllChange_, frequencyChange_;
};

// The dialog while it is open.
extern QPointer<TfrmBitrate> frmBitrate;

} // namespace kelmora
