#include "tools/pcxgen/quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

namespace retrace::pcxgen {
namespace {

constexpr int REFINEMENT_ROUNDS = 8;

using Colour = std::array<int, 3>;

struct Entry {
    Colour colour;
    uint32_t count;
};

struct Box {
    std::vector<Entry> entries;
    double error = 0;  // count-weighted squared distance from the mean
};

Colour to_colour(const Rgb& rgb) {
    const auto component = [](double v) {
        return static_cast<int>(std::clamp(v, 0.0, 255.0) + 0.5);
    };
    return {component(rgb.r), component(rgb.g), component(rgb.b)};
}

std::array<double, 3> mean_of(const std::vector<Entry>& entries) {
    std::array<double, 3> sum{};
    double total = 0;
    for (const Entry& e : entries) {
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(e.colour[c]) * e.count;
        total += e.count;
    }
    for (double& s : sum) s /= total;
    return sum;
}

Box make_box(std::vector<Entry> entries) {
    Box box{std::move(entries)};
    const std::array<double, 3> mean = mean_of(box.entries);
    for (const Entry& e : box.entries) {
        for (int c = 0; c < 3; ++c) {
            const double d = e.colour[c] - mean[c];
            box.error += d * d * e.count;
        }
    }
    return box;
}

// Splits along the component of widest spread, at the count-weighted median.
std::pair<Box, Box> split(Box box) {
    const std::array<double, 3> mean = mean_of(box.entries);
    std::array<double, 3> spread{};
    for (const Entry& e : box.entries) {
        for (int c = 0; c < 3; ++c) {
            const double d = e.colour[c] - mean[c];
            spread[c] += d * d * e.count;
        }
    }
    const int axis =
        static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
    std::stable_sort(
        box.entries.begin(), box.entries.end(),
        [axis](const Entry& a, const Entry& b) { return a.colour[axis] < b.colour[axis]; });
    const uint64_t total = std::accumulate(box.entries.begin(), box.entries.end(), uint64_t{0},
                                           [](uint64_t s, const Entry& e) { return s + e.count; });
    uint64_t running = 0;
    size_t cut = 1;
    while (cut < box.entries.size() - 1 && (running += box.entries[cut - 1].count) < total / 2) {
        ++cut;
    }
    std::vector<Entry> upper(box.entries.begin() + static_cast<ptrdiff_t>(cut), box.entries.end());
    box.entries.resize(cut);
    return {make_box(std::move(box.entries)), make_box(std::move(upper))};
}

int distance(const Colour& a, const std::array<double, 3>& b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = a[c] - static_cast<int>(b[c] + 0.5);
        sum += d * d;
    }
    return sum;
}

size_t nearest(const Colour& colour, const std::vector<std::array<double, 3>>& palette) {
    size_t best = 0;
    int best_distance = distance(colour, palette[0]);
    for (size_t i = 1; i < palette.size(); ++i) {
        const int d = distance(colour, palette[i]);
        if (d < best_distance) best = i, best_distance = d;
    }
    return best;
}

}  // namespace

IndexedColours reduce_colours(std::span<const Rgb> image, size_t colours) {
    std::map<Colour, uint32_t> histogram;
    for (const Rgb& rgb : image) ++histogram[to_colour(rgb)];
    std::vector<Entry> entries;
    for (const auto& [colour, count] : histogram) entries.push_back({colour, count});

    std::vector<Box> boxes{make_box(entries)};
    while (boxes.size() < colours) {
        const auto worst =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
                return a.entries.size() < 2 || (b.entries.size() >= 2 && a.error < b.error);
            });
        if (worst->entries.size() < 2) break;
        auto [low, high] = split(std::move(*worst));
        *worst = std::move(low);
        boxes.push_back(std::move(high));
    }
    std::vector<std::array<double, 3>> palette;
    for (const Box& box : boxes) palette.push_back(mean_of(box.entries));

    for (int round = 0; round < REFINEMENT_ROUNDS; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size());
        for (const Entry& e : entries) {
            std::array<double, 4>& s = sums[nearest(e.colour, palette)];
            for (int c = 0; c < 3; ++c) s[c] += static_cast<double>(e.colour[c]) * e.count;
            s[3] += e.count;
        }
        for (size_t i = 0; i < palette.size(); ++i) {
            if (sums[i][3] > 0) {
                for (int c = 0; c < 3; ++c) palette[i][c] = sums[i][c] / sums[i][3];
            }
        }
    }
    const auto luminance = [](const std::array<double, 3>& c) {
        return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    };
    std::stable_sort(palette.begin(), palette.end(),
                     [&](const auto& a, const auto& b) { return luminance(a) < luminance(b); });

    IndexedColours result;
    for (const std::array<double, 3>& colour : palette) {
        result.palette.push_back({static_cast<uint8_t>(colour[0] + 0.5),
                                  static_cast<uint8_t>(colour[1] + 0.5),
                                  static_cast<uint8_t>(colour[2] + 0.5)});
    }
    std::map<Colour, uint8_t> index_of;
    for (const Entry& e : entries)
        index_of[e.colour] = static_cast<uint8_t>(nearest(e.colour, palette));
    result.pixels.reserve(image.size());
    for (const Rgb& rgb : image) result.pixels.push_back(index_of[to_colour(rgb)]);
    return result;
}

pcx::Picture quantize(std::span<const Rgb> image) {
    const IndexedColours reduced = reduce_colours(image, 256);
    pcx::Picture picture;
    std::copy(reduced.pixels.begin(), reduced.pixels.end(), picture.pixels.begin());
    for (size_t i = 0; i < reduced.palette.size(); ++i) {
        std::copy(reduced.palette[i].begin(), reduced.palette[i].end(), &picture.palette[i * 3]);
    }
    return picture;
}

}  // namespace retrace::pcxgen
