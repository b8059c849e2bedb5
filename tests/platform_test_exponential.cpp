// e^x comes out bit for bit as the GNU C library's expl gives it, on every platform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/exponential.h"

namespace {
bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

TEST(Exponential, EdgesOfTheRange)
{
    struct Case {
        Extended x, expected;
    };
    const Case cases[] = {
        {0.0L, 1},       {-0.0L, 1},          {0x1p-68L, 1},       {-0x1p-68L, 1}, // below 2^-67: 1 + x
        {1, 0xa.df85458a2bb4a9bp-2L},          // e, the 64-bit rounding
        {11357, kInfinity},                     // past ln of the largest number
        {32767.75L, kInfinity}, {32768, kInfinity}, {1e4000L, kInfinity}, {kInfinity, kInfinity},
        {-11400, 0},            {-32768, 0},        {-1e4000L, 0},        {-kInfinity, 0},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(SameBits(Exponential(c.x), c.expected)) << double(c.x);
    EXPECT_TRUE(std::isnan(Exponential(std::numeric_limits<Extended>::quiet_NaN())));

    // Results below the smallest normal number are subnormal, not zero.
    const Extended subnormal = Exponential(-11390);
    EXPECT_GT(subnormal, 0);
    EXPECT_LT(subnormal, std::numeric_limits<Extended>::min());
}

// Arguments of the range the potential meets where the Windows runtime's expl rounds the other
// way; the values are those of the GNU C library on x86-64.
TEST(Exponential, AgreesWithTheLinuxLibraryWhereTheWindowsRuntimeDiffers)
{
    struct Case {
        Extended x, expected;
    };
    const Case cases[] = {
        {-0x9.61fc11af64523p+1L, 0xf.362aaf437fe66abp-31L}, {-0xa.9c567e0922e3cp+1L, 0xa.708f540a2f0f375p-34L},
        {0x9.a8070da80cde1p+1L, 0xe.8b47c24bfce85c3p+24L},  {-0xc.d26cb3f2aedbbp+1L, 0x8.05221c460b7f85dp-40L},
        {0xb.a53f8ab1f673p+0L, 0xd.f0040a7f5b6e003p+13L},   {0xe.ad511fe8f4bfp-4L, 0xa.029ec07b63fad43p-2L},
        {0xa.e1e9d72df3214p-2L, 0xf.3091338c6940101p+0L},   {-0xa.6b5e4d98828b8p-3L, 0x8.b32bbd3a33e0d0fp-5L},
        {0xe.765c2039516ep-3L, 0xc.31a6d52fe4f4c5ap-1L},    {-0x8.d0f7ae079889p-4L, 0x9.38c880556cef38fp-4L},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(SameBits(Exponential(c.x), c.expected)) << double(c.x);
}

#ifdef __GLIBC__
// Where the program is built against the GNU C library, every argument agrees with its expl:
// the potential's range, small arguments, the whole finite range, the subnormal results.
TEST(Exponential, AgreesWithTheCLibraryBitForBit)
{
    std::mt19937_64 random(20261214);
    const Extended ranges[][2] = {{-40, 5},       {-1, 1},          {-1e-5L, 1e-5L}, {-1e-19L, 1e-19L},
                                  {-11355, 11355}, {-11400, -11355}, {11350, 11357}};
    for (const auto &range : ranges) {
        std::uniform_real_distribution<double> spread(0, 1);
        int differing = 0;
        for (int i = 0; i < 200000; ++i) {
            // Random low bits too: a double would leave the last 11 bits of the mantissa 0.
            const Extended x = range[0] + (range[1] - range[0]) * (Extended(spread(random)) +
                                                                   Extended(spread(random)) * 0x1p-53L);
            differing += !SameBits(Exponential(x), std::exp(x));
        }
        EXPECT_EQ(differing, 0) << double(range[0]) << ".." << double(range[1]);
    }
}
#endif
} // namespace
