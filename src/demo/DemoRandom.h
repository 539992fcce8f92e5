// Reproducible chance for the demo agenda: random numbers in independent
// streams, and the draws of amounts and symbols that every part of the books
// makes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace brisvale::demo {

// Hundredths of a crown (haléře), the unit of the books.
using Hal = std::int64_t;

// SplitMix64 with a few draws of our own: the distributions of <random> differ
// between standard libraries, and equal options must give equal bytes.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; n > 0.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }
    // Close to a standard normal draw: four uniform draws, centred and scaled.
    double Normal() { return (Unit() + Unit() + Unit() + Unit() - 2.0) * 1.7320508075688772; }
    // An index below n that favours the low ones, so that a few partners get
    // much of the business, as they do.
    std::size_t Skewed(std::size_t n) {
        return std::min(n - 1, static_cast<std::size_t>(static_cast<double>(n) * std::pow(Unit(), 1.6)));
    }
    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

inline std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    return Random(a ^ (b * 0xD1B54A32D192ED03ULL)).Next();
}

// Whole crowns around median, spread log-normally.
inline Hal Crowns(Random& r, double median, double sigma) {
    const double value = median * std::exp(sigma * r.Normal());
    return std::max<Hal>(1, std::llround(value)) * 100;
}

// A variable symbol as partners choose them: ten digits.
inline std::uint64_t TenDigitSymbol(Random& r) {
    return 1'000'000'000ULL + r.Next() % 9'000'000'000ULL;
}

// Whole crowns without VAT, to a total with 21 % VAT in hundredths.
inline Hal WithVat(Hal netHal) {
    return netHal / 100 * 121;
}

// Independent streams of random numbers: each document has its own, so its
// fate can be computed without the documents before it.
enum class Stream : std::uint64_t { Partners = 1, Setup, Fillers, Documents };

inline Random StreamOf(int seed, Stream stream, std::uint64_t index = 0) {
    return Random(Mix(Mix(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(stream)), index));
}

// The index of a kind drawn by the weights of kinds.
template <typename Kind, std::size_t N>
std::size_t PickWeighted(Random& r, const std::array<Kind, N>& kinds) {
    int total = 0;
    for (const Kind& k : kinds) total += k.weight;
    int draw = r.Between(0, total - 1);
    for (std::size_t i = 0; i < N; ++i) {
        draw -= kinds[i].weight;
        if (draw < 0) return i;
    }
    return N - 1;
}

}  // namespace brisvale::demo
