#pragma once
// The PCA9575 16-bit level-translating I/O expander window: eight register pairs, port 0 at
// the even register.
// A new window opens on every click of its menu item; each works on its own address list.

#include "panels/expanders/TaggedExpanderPanel.h"

#include <QPointer>

#include <array>

namespace kelmora {

namespace PCA9575 {
extern const std::array<const char*, 16> Addresses;
} // namespace PCA9575

class TfrmPCA9575 : public TaggedExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9575(MainFrame* frame);
    ~TfrmPCA9575() override;
};

extern QPointer<TfrmPCA9575> frmPCA9575;

} // namespace kelmora
