#pragma once
// What both programs' catalogs say of an entry besides its menu item and its window: where the
// simulated chip that serves it sits on the program's default bench, and the picture the
// screenshot program takes of its window. Each program's catalog entry carries these as its
// `chip` and `picture`.

#include <cstdint>

// The chip that serves an entry on the default bench: its simulator model and the adapter whose
// bus holds it (index into the program's benchAdapters()). An I2C chip also has its 8-bit write
// address (as the window's address list shows it) and may start in its demonstration state
// (memories filled, sensors at room temperature); an SPI memory sits in its adapter's socket and
// has neither.
struct CatalogBenchPlace {
    const char* model = nullptr;
    std::uint8_t address = 0;
    int adapter = 0;
    bool alive = false;
};

// The picture of an entry's window (<program>-<name>.png). The items of one window share one
// picture, which shows the window of the entry marked as its sample, else that of the first.
struct CatalogPicture {
    static constexpr bool Sample = true;

    // "memory-512", or {"memory-512", CatalogPicture::Sample}.
    constexpr CatalogPicture(const char* pictureName = "", bool isSample = false)
        : name(pictureName), sample(isSample) {}

    const char* name;
    bool sample;
};

// An adapter of a default bench: product 0x2000, firmware revision 0x19, this serial. "SN " and
// the serial's first four characters tell the adapters apart in the Options menu.
struct CatalogBenchAdapter {
    const char* serial;
};
