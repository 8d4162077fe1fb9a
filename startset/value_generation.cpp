// Value generation by the 21 distributions of ComboBox3, and the colours of a finished
// start set.

#include "startset/value_generation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// Item indices of ComboBox3; the last one, kNaturalNumbersOnce, is in controls.h.
enum Distribution : int {
  kUniform = 0,
  kTriangular = 1,
  kTriangularInverse = 2,
  kHalfTriangularUp = 3,
  kHalfTriangularDown = 4,
  kTrapezoid = 5,
  kTrapezoidInverse = 6,
  kNormal = 7,
  kNormalInverse = 8,
  kHalfNormalUp = 9,
  kHalfNormalDown = 10,
  kSmallBySquareRoot = 11,
  kSmallByProduct = 12,
  kSmallBySquare = 13,
  kLargeBySquareRoot = 14,
  kLargeByProduct = 15,
  kLargeBySquare = 16,
  kCubicPower = 17,
  kCubicRoot = 18,
  kRepeatingRamp = 19,
};

constexpr int kColourByValue = 1;  // RadioGroup5 "Zielmenge"
enum LineColouring : int { kOneColour = 0, kRedBlue = 1, kRedGreenBlue = 2, kColourWheel = 3 };
constexpr std::int64_t kFullChannel = 255;
constexpr std::int64_t kGreenUnit = 256;    // colours are red + 256 green + 65536 blue
constexpr std::int64_t kBlueUnit = 65536;

// The numbers every row scales by. W and X move the n levels from 1..R (W = 1, X = +1)
// to 0..R (W = 0, X = -1, "maximaler Wertebereich").
struct Scale {
  std::int64_t R;
  std::int64_t n;
  std::int64_t W;
  std::int64_t X;

  // F(x) = (R * (T(n * x) + W)) div (n + X) for x in [0, 1).
  std::int64_t F(double x) const {
    return (R * (std::int64_t(double(n) * x) + W)) / (n + X);
  }
};

// The "32-bit v" of the rows: the expression is formed in double, then stored in a float.
inline float Single(double x) { return static_cast<float>(x); }

// Means of two and three fresh draws, taken in the order r1, r2, r3.
double MeanOfTwo() {
  const double r1 = RandomReal();
  const double r2 = RandomReal();
  return (r1 + r2) / 2;
}

double MeanOfThree() {
  const double r1 = RandomReal();
  const double r2 = RandomReal();
  const double r3 = RandomReal();
  return (r1 + r2 + r3) / 3;
}

// Moves the upper half of [0, 1) down and the lower half up: the inverse distributions.
float SwapHalves(float v) { return v >= 0.5f ? Single(double(v) - 0.5) : Single(double(v) + 0.5); }

// The position-only rows 17 and 18 share their z and their final scaling.
float CubicBase(int i, int columns) { return Single(double(i) / double(columns / 2) - 1.0); }

std::int64_t CubicKey(float z, const Scale& s) {
  const auto rounded = std::int64_t(std::nearbyint(double(z) * double(s.n / 2)));  // half to even
  return s.R / 2 + (s.R * rounded) / (s.n + s.X);
}

// The key of element i by row d (0..20) of the value distributions.
std::int64_t RowKey(int d, int i, int columns, const Scale& s) {
  switch (d) {
    case kUniform:
      return s.W + ((RandomInt(s.n) + s.W) * s.R) / (s.n + s.X);
    case kTriangular:
      return s.F(MeanOfTwo());
    case kTriangularInverse:
      return s.W + s.F(SwapHalves(Single(MeanOfTwo())));
    case kHalfTriangularUp: {
      float v;
      do {
        v = Single(MeanOfTwo());
      } while (!(v < 0.5f));
      return s.W + s.F(Single(2.0 * v));
    }
    case kHalfTriangularDown: {
      float v;
      do {
        v = Single(MeanOfTwo());
      } while (!(v >= 0.5f));
      return s.W + s.F(Single(2.0 * v - 1.0));
    }
    case kTrapezoid: {
      const double r1 = RandomReal();
      const double r2 = RandomReal();
      return s.F((2 * r1 + r2) / 3);
    }
    case kTrapezoidInverse: {
      const double r1 = RandomReal();
      const double r2 = RandomReal();
      float v = Single((r1 + r2) / 3);
      if (v < 1.0 / 3) {
        v = Single(v + 2.0 / 3);
      } else if (v < 2.0 / 3) {
        v = Single(v - 1.0 / 3);
      }
      return s.W + s.F(v);
    }
    case kNormal:
      return s.F(MeanOfThree());
    case kNormalInverse:
      return s.F(SwapHalves(Single(MeanOfThree())));
    case kHalfNormalUp: {
      float v;
      do {
        v = Single(MeanOfThree());
      } while (!(v < 0.5f));
      return s.F(Single(2.0 * v));
    }
    case kHalfNormalDown: {
      float v;
      do {
        v = Single(MeanOfThree());
      } while (!(v >= 0.5f));
      return s.F(Single(2.0 * v - 1.0));
    }
    case kSmallBySquareRoot:
      return s.R - s.F(std::sqrt(RandomReal()));
    case kSmallByProduct: {
      // Divides by n + 2 whatever "maximaler Wertebereich" says.
      const double r1 = RandomReal();
      const double r2 = RandomReal();
      return s.W + (s.R * (std::int64_t(double(s.n) * r1 * r2) + s.W)) / (s.n + 2);
    }
    case kSmallBySquare: {
      const double r = RandomReal();
      return s.W + s.F(r * r);
    }
    case kLargeBySquareRoot:
      return s.F(std::sqrt(RandomReal()));
    case kLargeByProduct: {
      const double r1 = RandomReal();
      const double r2 = RandomReal();
      return s.R - s.F(r1 * r2);
    }
    case kLargeBySquare: {
      const double r = RandomReal();
      return s.R - s.F(r * r);
    }
    case kCubicPower: {
      const float z = CubicBase(i, columns);
      return CubicKey(Single(double(z) * z * z), s);
    }
    case kCubicRoot: {
      float z = CubicBase(i, columns);
      if (z < 0) {
        z = Single(-std::exp(std::log(-double(z)) / 3));
      } else if (z > 0) {
        z = Single(std::exp(std::log(double(z)) / 3));
      }
      return CubicKey(z, s);
    }
    case kRepeatingRamp:
      return s.W + (((i % s.n) + s.W) * s.R) / (s.n + s.X);
    default:  // kNaturalNumbersOnce
      return i + 1;
  }
}

std::int64_t Channel(std::int64_t value) { return std::clamp<std::int64_t>(value, 0, kFullChannel); }

}  // namespace

void GenerateValues() {
  const int columns = ColumnCount();
  assert(std::size_t(columns) <= Elements.size());
  const bool maxRange = Ctl.CheckBox16.Checked();
  Scale s;
  s.R = RowCount();
  s.n = std::max(1, Ctl.SpinEdit7.Value());
  s.W = maxRange ? 0 : 1;
  s.X = maxRange ? -1 : 1;
  const int d = Ctl.ComboBox3.ItemIndex();

  for (int i = 0; i < columns; ++i) {
    TSortElement& e = Elements[i];
    if (s.n == 1 && d < kNaturalNumbersOnce) {
      e.Key = std::int32_t(s.R / 2);
    } else if (d >= 0 && d <= kNaturalNumbersOnce) {
      std::int64_t key = RowKey(d, i, columns, s);
      // The distribution sorts index arrays by key, so every key but the natural numbers
      // must lie in 0..R. Two rows can leave it: 17 and 18 with the maximal range and a
      // small even n (n = 2 gives R div 2 - R and R div 2 + R), and a float v rounded up
      // to 1.0 in the float rows (2, 4, 6, 8, 10) gives R + 1.
      if (d != kNaturalNumbersOnce) key = std::clamp<std::int64_t>(key, 0, s.R);
      e.Key = std::int32_t(key);
    }
    e.StartPos = Word(e.Key);
  }
}

void AssignColours() {
  const int columns = ColumnCount();
  assert(std::size_t(columns) <= Elements.size());
  const bool byValue = Ctl.RadioGroup5.ItemIndex() == kColourByValue;
  const std::int64_t scale = byValue ? RowCount() : columns;
  // The half scale has the "+ 1" only for values, the wheel's third has it for both.
  const std::int64_t h = byValue ? scale / 2 + 1 : scale / 2;
  const std::int64_t t = scale / 3 + 1;
  const int colouring = Ctl.RadioGroup4.ItemIndex();
  const std::uint32_t foreground = ForegroundColor();

  for (int p = 0; p < columns; ++p) {
    TSortElement& e = Elements[p];
    e.StartPos = Word(p);
    e.Mark = false;
    const std::int64_t x = byValue ? e.Key : p;
    std::int64_t red = 0, green = 0, blue = 0;
    switch (colouring) {
      case kRedBlue:
        red = ((scale - x) * kFullChannel) / scale;
        blue = (x * kFullChannel) / scale;
        break;
      case kRedGreenBlue:
        if (x < h) {
          red = ((h - x) * kFullChannel) / h;
          green = (x * kFullChannel) / h;
        } else {
          green = ((2 * h - x) * kFullChannel) / h;
          blue = ((x - h) * kFullChannel) / h;
        }
        break;
      case kColourWheel:
        if (x < t) {
          red = ((t - x) * kFullChannel) / t;
          green = (x * kFullChannel) / t;
        } else if (x < 2 * t) {
          green = ((2 * t - x) * kFullChannel) / t;
          blue = ((x - t) * kFullChannel) / t;
        } else {
          blue = ((3 * t - x) * kFullChannel) / t;
          red = ((x - 2 * t) * kFullChannel) / t;
        }
        break;
      default:  // kOneColour
        e.Color = foreground;
        continue;
    }
    // A key beyond the colour scale (natural numbers taller than the rows) must not
    // spill into the neighbouring channel.
    e.Color = std::uint32_t(Channel(red) + kGreenUnit * Channel(green) + kBlueUnit * Channel(blue));
  }
}

}  // namespace ord
