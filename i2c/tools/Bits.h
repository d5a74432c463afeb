#pragma once
// The bit window of the user-definable device: one register's value as eight cells of "0" or
// "1", bit 7 on the left; a click on a cell toggles its bit.

#include "tools/RegisterTool.h"

#include <array>

class QLineEdit;

namespace kelmora {

class TfrmBits : public RegisterTool {
    Q_OBJECT
public:
    TfrmBits(TfrmLongI2C& device, QWidget* parent);

    // edtDigit7 ... edtDigit0: index i is bit i.
    std::array<QLineEdit*, 8> edtDigit{};

    // The value the cells hold: the sum of the cells weighted 128 (bit 7) down to 1 (bit 0).
    std::uint8_t cellsValue() const;

public slots:
    void edtDigitClick(int bit);

protected:
    void showValue(std::uint8_t value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The newest bit window.
extern QPointer<TfrmBits> frmBits;

} // namespace kelmora
