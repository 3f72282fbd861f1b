#include "tools/songgen/portable_math.h"

#include <cmath>

namespace retrace::songgen {

double portable_sin(double radians) {
    // Reduce to -pi..pi, then fold into -pi/2..pi/2 where the odd series converges quickly.
    const double turns = std::floor(radians / (2 * PI) + 0.5);
    double x = radians - turns * (2 * PI);
    if (x > PI / 2) x = PI - x;
    if (x < -PI / 2) x = -PI - x;
    const double square = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 9; ++n) {
        term = -term * square / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double portable_exp(double x) {
    // e^x = 2^k * e^r with |r| <= ln 2 / 2; ldexp scales exactly.
    constexpr double LN2 = 0.69314718055994530942;
    const double k = std::floor(x / LN2 + 0.5);
    const double r = x - k * LN2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 16; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

}  // namespace retrace::songgen
