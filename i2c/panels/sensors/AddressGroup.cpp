/*
 * Builds the "Device Address" group around an AddressSelector and routes each pick the user makes
 * into the caller's address variable.
 */
#include "panels/sensors/AddressGroup.h"

#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/NamedControls.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kelmora {

AddressGroup addressGroup(QWidget* window, std::span<const char* const> items,
                          std::uint8_t& deviceAddress) {
    QGroupBox* group = namedGroup("grbAddress", "Device Address", window);
    auto* list = new AddressSelector(group, items);
    list->setObjectName(QStringLiteral("cmbAddress"));
    (new QVBoxLayout(group))->addWidget(list);
    // The lambda holds a reference, so `deviceAddress` must outlive `window`; the item's index is
    // dropped.
    QObject::connect(list, &AddressSelector::addressChosen, window,
                     [&deviceAddress](std::uint8_t address, int) { deviceAddress = address; });
    return {group, list};
}

} // namespace kelmora
