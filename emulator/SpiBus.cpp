/*
 * Plays one SPI transaction on the selected socket's chip: select, one transfer per clocked byte,
 * deselect; with no chip, bytes are still counted and MISO stays 0xFF.
 */
#include "emulator/SpiBus.h"

SpiDevice& SpiBus::add(std::unique_ptr<SpiDevice> device) {
    devices_.push_back(std::move(device));
    return *devices_.back();
}

std::vector<std::uint8_t> SpiBus::transaction(std::span<const std::uint8_t> mosi,
                                              std::size_t count) {
    std::vector<std::uint8_t> miso(count, 0xFF);
    SpiDevice* chip = device();
    if (chip)
        chip->select();
    for (std::size_t i = 0; i < count; ++i) {
        // Bytes beyond mosi shift out as Filler.
        const std::uint8_t out = i < mosi.size() ? mosi[i] : Filler;
        ++bytes_;
        if (timeHook_)
            timeHook_();
        if (chip)
            miso[i] = chip->transfer(out);
    }
    if (chip)
        chip->deselect();
    return miso;
}
