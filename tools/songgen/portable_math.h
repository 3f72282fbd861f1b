// Sine, exponential and noise built from IEEE 754 additions, multiplications and divisions
// only. Library sin and exp may differ in the last bit from one C library to another, and one
// such bit can flip a rounded sample byte; the committed songs must regenerate byte for byte.
#pragma once

#include <cstdint>

namespace retrace::songgen {

constexpr double PI = 3.14159265358979323846;

double portable_sin(double radians);
double portable_exp(double x);

// Reproducible white noise in -1 to 1 (xorshift32).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
    double next();

  private:
    uint32_t state_;
};

}  // namespace retrace::songgen
