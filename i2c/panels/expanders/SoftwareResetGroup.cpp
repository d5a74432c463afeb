#include "panels/expanders/SoftwareResetGroup.h"

#include "link/Frames.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

namespace {
constexpr std::uint8_t GeneralCall = 0x00;
constexpr std::uint8_t SoftwareReset = 0x06;
} // namespace

SoftwareResetGroup::SoftwareResetGroup(RegisterIo& io, TAdapterStatus substitute, QWidget* parent)
    : QGroupBox(QStringLiteral("Software Reset"), parent), io_(io), substitute_(substitute) {
    setObjectName(QStringLiteral("grbSoftwareReset"));
    auto* column = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The Software Reset Call allows all the devices on "
                                           "the I2C-bus to be reset to the power-up state."),
                            this);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* send = new QPushButton(QStringLiteral("Send"), this);
    send->setObjectName(QStringLiteral("btnReset"));
    connect(send, &QPushButton::clicked, this, &SoftwareResetGroup::btnResetClick);
    column->addWidget(send, 0, Qt::AlignLeft);
}

void SoftwareResetGroup::btnResetClick() {
    const std::uint8_t bytes[] = {SoftwareReset};
    io_.writeFrame(Frame::i2cWrite(GeneralCall, bytes), substitute_);
}

} // namespace kelmora
