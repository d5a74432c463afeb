// Every format written and read back gives the same image (and the .mem settings).

#include "images/MemImage.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

using namespace MemImage;

namespace {

struct Trip {
    Format format;
    MemVariant variant;
    std::size_t n;
};

void PrintTo(const Trip& t, std::ostream* os) {
    *os << extension(t.format) << " variant " << static_cast<int>(t.variant) << " n " << t.n;
}

std::string tripName(const ::testing::TestParamInfo<Trip>& info) {
    const Trip& t = info.param;
    std::string s(extension(t.format));
    if (t.format == Format::Mem) {
        s += t.variant == MemVariant::Small          ? "_small"
             : t.variant == MemVariant::LargeKelmora ? "_kelmora"
                                                     : "_pardune";
    }
    return s + "_" + std::to_string(t.n);
}

std::vector<Trip> trips() {
    std::vector<Trip> v;
    for (const std::size_t n : {16, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536}) {
        v.push_back({Format::Bin, MemVariant::Small, n});
        v.push_back({Format::Hex, MemVariant::Small, n});
        v.push_back({Format::Csv, MemVariant::Small, n});
        if (n <= 2048) {
            v.push_back({Format::Mem, MemVariant::Small, n});
        }
        v.push_back({Format::Mem, MemVariant::LargeKelmora, n});
        v.push_back({Format::Mem, MemVariant::LargePardune, n});
    }
    // The SPI three-byte-address window: .bin and .csv up to 1 MB.
    for (const std::size_t n : {131072, 1048576}) {
        v.push_back({Format::Bin, MemVariant::Small, n});
        v.push_back({Format::Csv, MemVariant::Small, n});
    }
    return v;
}

class RoundTrip : public ::testing::TestWithParam<Trip> {};

TEST_P(RoundTrip, WriteThenReadGivesTheImage) {
    const Trip& t = GetParam();
    const Bytes image = ImageTest::randomImage(t.n, static_cast<unsigned>(t.n));
    const MemSettings settings{.deviceAddress = 0xA6, .pageSize = 64, .writeTimeMs = 25};
    const WriteResult w = write(t.format, t.variant, image, settings);
    ASSERT_TRUE(w.ok()) << describe(w.error);

    Bytes grid(t.n, 0x00); // anything but the image: every byte must come from the file
    const ReadResult r = read(t.format, t.variant, w.bytes, grid);
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_FALSE(r.partial);
    EXPECT_FALSE(r.truncated);
    EXPECT_TRUE(grid == image);
    if (t.format == Format::Mem) {
        ASSERT_TRUE(r.header.has_value());
        EXPECT_EQ(r.header->imageSize, t.n);
        EXPECT_EQ(r.header->settings.pageSize, 64);
        EXPECT_EQ(r.header->settings.writeTimeMs, 25);
        EXPECT_EQ(r.header->settings.deviceAddress, 0xA6);
    }
    // Writing what was read gives the same file again.
    EXPECT_TRUE(write(t.format, t.variant, grid, settings).bytes == w.bytes);
}

INSTANTIATE_TEST_SUITE_P(Images, RoundTrip, ::testing::ValuesIn(trips()), tripName);

TEST(RoundTrip, HexOfMostlyErasedImageRestoresFfRows) {
    // The .hex file leaves FF rows out; the reader's 0xFF buffer gives them back.
    Bytes image(4096, 0xFF);
    image[0x800] = 0x12;
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(w.ok());
    Bytes grid(4096, 0x00);
    ASSERT_TRUE(HexImage::read(w.bytes, grid).ok());
    EXPECT_TRUE(grid == image);
}

TEST(RoundTrip, SmallMemAcrossPrograms) {
    // A file of the I2C program's small window loads in the SPI small window and back.
    const Bytes image = ImageTest::randomImage(512, 7);
    const WriteResult i2c =
        SmallMemImage::write(image, {.deviceAddress = 0xA2, .pageSize = 16, .writeTimeMs = 10});
    Bytes spiGrid(512, 0);
    const ReadResult r = SmallMemImage::read(i2c.bytes, spiGrid);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(spiGrid == image);
    EXPECT_EQ(r.header->settings.pageSize, 16);
}

} // namespace
