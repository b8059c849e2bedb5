// Drives the fuzz target without libFuzzer: inputs from a seeded generator, for a given time.
//   numtext_fuzz_seeded [seconds [seed]]
// The seed is printed; the same seed gives the same inputs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
    std::printf("numtext fuzz: seed %llu, %.0f s\n", seed, seconds);
    std::fflush(stdout);
    std::mt19937_64 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long inputs = 0;
    std::vector<std::uint8_t> input;
    while (std::chrono::steady_clock::now() < end) {
        for (int batch = 0; batch < 100; ++batch, ++inputs) {
            // Mostly short inputs, now and then a long one (texts of thousands of digits).
            const std::size_t length = random() % 8 == 0 ? random() % 12000 : random() % 40;
            input.resize(length);
            for (auto &byte : input)
                byte = std::uint8_t(random());
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    std::printf("numtext fuzz: %ld inputs, no property violated\n", inputs);
    return 0;
}
