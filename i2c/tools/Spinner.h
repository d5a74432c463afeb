#pragma once
// The spin window of the user-definable device: one register's value in a hex spin edit.

#include "tools/RegisterTool.h"

#include <QSpinBox>

namespace kelmora {

// A spin edit of 00 to FF that shows and takes upper-case hex.
class HexSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit HexSpinBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

class TfrmSpin : public RegisterTool {
    Q_OBJECT
public:
    TfrmSpin(TfrmLongI2C& device, QWidget* parent);

    HexSpinBox* spnRegister = nullptr;

public slots:
    void spnOnChange(int value);

protected:
    void showValue(std::uint8_t value) override;
};

// The newest spin window.
extern QPointer<TfrmSpin> frmSpin;

} // namespace kelmora
