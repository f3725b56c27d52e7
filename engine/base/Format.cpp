/*
 * Turns numbers, strings and bools into text by .NET-style format strings. FormatArgs scans for
 * placeholders and hands the inside of each to AppendItem, which picks the argument and calls
 * FormatArg::AppendTo; that dispatches on the stored type to AppendInteger or AppendFloating.
 * Apart from the integer D, X and plain G paths, a number becomes a Decimal, is rounded by
 * RoundDigits and is then laid out by an Append function. Rounding has to come before layout,
 * because the sign and the custom section depend on whether the rounded value is zero. An unusable
 * format travels back as false, and FormatArgs then copies the placeholder unchanged.
 */
#include "engine/base/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// Inclusive: "F999" is accepted, while "F1000" makes AppendInteger and AppendFloating return
// false.
constexpr int kMaxPrecision = 999;
constexpr int kMaxAlignment = 9999;
constexpr int kMaxIndex = 999999;
// Significant digits a custom format sees (.NET rounds to these before applying the pattern).
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// General format switches to scientific beyond this many integer digits (unless more are significant).
constexpr int kDoubleGeneralDigits = 15;
constexpr int kFloatGeneralDigits = 7;

// value = 0.digits x 10^scale. digits has no leading or trailing zeros; no digits means zero.
struct Decimal {
  // 1250 is "125" with scale 4, and 0.05 is "5" with scale -1.
  std::string digits;
  int scale = 0;
  // Rounding to zero leaves this set, so test it together with IsZero(), as AppendSign does.
  bool negative = false;

  bool IsZero() const { return digits.empty(); }
  int Count() const { return static_cast<int>(digits.size()); }
  // Positions outside the stored digits read as '0', so callers can pad on either side of the
  // number without bounds checks.
  char At(int i) const { return i >= 0 && i < Count() ? digits[static_cast<size_t>(i)] : '0'; }
};

// The scale counts from the left end, so dropping trailing zeros does not change it; only an empty
// result resets it.
void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

// Keeps `count` significant digits, rounding halves away from zero. count <= 0 rounds at or above the
// leading digit: 0 keeps a carry ("5" -> "1" one place up), below 0 is always zero.
void RoundDigits(Decimal& d, int count) {
  if (count < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  int i = std::min(count, d.Count());
  // Rounding up drops the run of nines before the cut and increments the digit in front of it:
  // "1996" to 3 digits becomes "2" with the same scale, i.e. 0.1996 -> 0.2.
  if (i == count && i < d.Count() && d.digits[static_cast<size_t>(i)] >= '5') {
    while (i > 0 && d.digits[static_cast<size_t>(i - 1)] == '9') --i;
    if (i > 0) {
      ++d.digits[static_cast<size_t>(i - 1)];
    } else {
      // No digit is left to increment, so the carry becomes a new leading 1 one place up: "996" to
      // 2 digits gives "1" with scale + 1, i.e. 0.996 -> 1.
      ++d.scale;
      d.digits[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && d.digits[static_cast<size_t>(i - 1)] == '0') --i;
  }
  // Both branches leave i just past a nonzero digit (or at 0), which keeps the no-trailing-zeros
  // rule without another trim.
  d.digits.resize(static_cast<size_t>(i));
  if (i == 0) d.scale = 0;
}

Decimal FromInteger(unsigned long long magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  if (magnitude == 0) return d;
  d.digits = std::to_string(magnitude);
  // Must be read before trimming: 1200 has scale 4 but keeps only the digits "12".
  d.scale = d.Count();
  TrimTrailingZeros(d);
  return d;
}

// Exact decimal expansion of a finite double: mantissa x 2^e is mantissa x 5^-e / 10^-e for e < 0.
Decimal Exact(double v) {
  Decimal d;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  d.negative = (bits >> 63) != 0;
  // The value is treated as an integer mantissa times 2^e. Subnormals have no implicit leading bit
  // and share e = -1074; normal values get bit 52 added and e = biased - 1075. Infinity and NaN
  // must be handled by the caller.
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  // Zero has to leave here, as the loop below would never find a set low bit.
  if (mantissa == 0) return d;
  // Moving factors of two into e saves multiplications: 0.5 becomes mantissa 1 with e = -1.
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++e;
  }

  constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs;  // little endian, base 1e9
  for (std::uint64_t m = mantissa; m != 0; m /= kBase) limbs.push_back(static_cast<std::uint32_t>(m % kBase));
  // Multiplies the whole number in place. Each limb stays below 1e9 and leftover carry becomes new
  // limbs, so the top limb is never zero.
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t x = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(x % kBase);
      carry = x / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
  };
  // Factors stay below 2^31 so limb * factor + carry fits in 64 bits.
  if (e >= 0) {
    for (int k = e; k > 0; k -= 29) multiply(std::uint32_t{1} << std::min(k, 29));
  } else {
    constexpr std::uint32_t kPow5[] = {1,     5,      25,      125,     625,      3125,      15625,
                                       78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
    // The table index is the power of five, so each pass takes off up to 13 powers and the last
    // one takes the remainder.
    for (int k = -e; k > 0; k -= 13) multiply(kPow5[std::min(k, 13)]);
  }

  // Only the top limb prints unpadded. Lower limbs need their leading zeros: limbs {5, 1} read
  // "1000000005".
  d.digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    d.digits.append(9 - part.size(), '0');
    d.digits += part;
  }
  // For negative e the digits are those of mantissa x 5^-e, still to be divided by 10^-e. 0.375 is
  // 3 x 2^-3, giving "375" and scale 3 - 3 = 0.
  d.scale = d.Count() + std::min(e, 0);
  TrimTrailingZeros(d);
  return d;
}

// Shortest digits that read back to the same value, at the precision of T.
template <class T>
Decimal Shortest(T v) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buffer[64];
  // Without a precision argument to_chars writes the fewest digits that round-trip for T, which is
  // why a float must arrive here as float and not widened.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t ePos = text.find('e');
  for (char c : text.substr(0, ePos))
    if (c >= '0' && c <= '9') d.digits += c;
  int exponent = 0;
  const std::string_view exp = text.substr(ePos + 1);
  // from_chars does not accept a leading '+', so it is stepped over.
  std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
  // to_chars puts one digit before the point and Decimal puts none, hence the extra 1: 1e-03
  // becomes "1" with scale -2.
  d.scale = exponent + 1;
  TrimTrailingZeros(d);
  return d;
}

void AppendSign(std::string& out, const Decimal& d) {
  if (d.negative && !d.IsZero()) out += '-';
}

// Writes the sign even for positive exponents. Exponent 5 gives "E+005" with minDigits 3 (E
// format) and "E+05" with 2 (G format).
void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
  out += letter;
  out += exponent < 0 ? '-' : '+';
  const std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits)
    out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// G: plain digits unless the integer part is longer than maxDigits or the value is below 1E-04.
void AppendGeneral(std::string& out, const Decimal& d, int maxDigits, char expLetter) {
  AppendSign(out, d);
  int digPos = d.scale;
  // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes "1E-05".
  const bool scientific = digPos > maxDigits || digPos < -3;
  // Leaves one digit before the point; the real exponent is still taken from d.scale below.
  if (scientific) digPos = 1;
  int cur = 0;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) out += d.At(cur++);
  } else {
    out += '0';
  }
  // A negative digPos is the number of zeros between the point and the first digit: 0.05 has scale
  // -1 and prints "0.05".
  if (cur < d.Count() || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    while (cur < d.Count()) out += d.At(cur++);
  }
  if (scientific) AppendExponent(out, d.scale - 1, expLetter, 2);
}

// Expects d to be rounded to `decimals` places already; further digits are simply not printed.
void AppendFixed(std::string& out, const Decimal& d, int decimals, bool grouped) {
  AppendSign(out, d);
  const int intDigits = std::max(d.scale, 0);
  if (intDigits == 0) out += '0';
  for (int i = 0; i < intDigits; ++i) {
    out += d.At(i);
    const int remaining = intDigits - 1 - i;
    if (grouped && remaining > 0 && remaining % 3 == 0) out += ',';
  }
  if (decimals > 0) {
    out += '.';
    // For values below 0.1 the index starts negative and At supplies the zeros: 0.05 with three
    // decimals reads positions -1, 0, 1 and prints "050".
    for (int i = 0; i < decimals; ++i) out += d.At(d.scale + i);
  }
}

struct Standard {
  char letter = 'G';
  int precision = -1;  // -1: the format's default
};

// "N2", "X", "" are standard formats; anything else not starting with a letter plus digits is custom.
bool ParseStandard(std::string_view format, Standard& spec) {
  // Leaves spec at its defaults, so an empty format means G without a precision.
  if (format.empty()) return true;
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  const std::string_view rest = format.substr(1);
  if (!std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
  spec.letter = c;
  if (!rest.empty()) {
    spec.precision = kMaxPrecision + 1;  // too many digits: rejected by the caller
    // At most four digits are parsed, leading zeros included: "F0002" means F2, but "F00002" keeps
    // the out-of-range value.
    if (rest.size() <= 4) std::from_chars(rest.data(), rest.data() + rest.size(), spec.precision);
  }
  return true;
}

// F N P E and G with a precision, on an exact value. Returns false for letters these do not cover.
bool AppendStandardDecimal(std::string& out, Decimal d, Standard spec) {
  const bool lower = spec.letter >= 'a';
  switch (spec.letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      const int decimals = spec.precision < 0 ? 2 : spec.precision;
      // The digits to keep are those before the point plus the decimals. With F2, 12.345 (scale 2)
      // keeps 4 digits, 0.006 (scale -2) keeps 0 and carries up to 0.01, and 0.0004 (scale -3)
      // asks for -1 and becomes zero.
      RoundDigits(d, d.scale + decimals);
      AppendFixed(out, d, decimals, spec.letter == 'N' || spec.letter == 'n');
      return true;
    }
    case 'P':
    case 'p': {
      const int decimals = spec.precision < 0 ? 2 : spec.precision;
      // Multiplies by 100 by moving the point. Zero has to keep scale 0, or AppendFixed would
      // print it with two integer digits.
      if (!d.IsZero()) d.scale += 2;
      RoundDigits(d, d.scale + decimals);
      AppendFixed(out, d, decimals, true);
      out += " %";
      return true;
    }
    case 'E':
    case 'e': {
      const int decimals = spec.precision < 0 ? 6 : spec.precision;
      RoundDigits(d, decimals + 1);
      AppendSign(out, d);
      out += d.At(0);
      if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += d.At(i);
      }
      // Zero has scale 0, which would otherwise give an exponent of -1.
      AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, lower ? 'e' : 'E', 3);
      return true;
    }
    case 'G':
    case 'g':
      // Precision is positive here: both callers handle G without one themselves, since
      // RoundDigits with -1 would clear the value.
      RoundDigits(d, spec.precision);
      AppendGeneral(out, d, spec.precision, lower ? 'e' : 'E');
      return true;
    default:
      return false;
  }
}

// Start of section `index` (0 positive, 1 negative, 2 zero) of a custom format; a missing or empty
// section falls back to the first one.
size_t FindSection(std::string_view f, int index) {
  // Returning 0 means the first section both when it is asked for and as a fallback; AppendCustom
  // relies on this to decide about the sign.
  if (index == 0) return 0;
  size_t i = 0;
  while (i < f.size()) {
    const char ch = f[i++];
    // Quoted and escaped characters are skipped so that a ';' inside literal text does not end a
    // section.
    if (ch == '\'' || ch == '"') {
      while (i < f.size() && f[i] != ch) ++i;
      if (i < f.size()) ++i;
    } else if (ch == '\\') {
      if (i < f.size()) ++i;
    } else if (ch == ';') {
      if (--index != 0) continue;
      return i < f.size() && f[i] != ';' ? i : 0;
    }
  }
  return 0;
}

// Works in two passes: the first measures the chosen section and rounds d to its decimal places,
// the second writes digits and literals. Both must skip quotes and escapes in the same way, or
// their placeholder counts would disagree.
void AppendCustom(std::string& out, Decimal d, std::string_view f) {
  size_t section = FindSection(f, d.IsZero() ? 2 : d.negative ? 1 : 0);
  int digitCount = 0;
  int decimalPos = -1;
  int firstDigit = INT_MAX;  // placeholder index of the first '0'
  int lastDigit = 0;         // placeholder count up to the last '0'
  bool thousandSeps = false;

  // Repeats only when rounding gives zero and that selects another section. All counters restart
  // for it, and the second round ends at the IsZero check.
  for (;;) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = INT_MAX;
    lastDigit = 0;
    thousandSeps = false;
    int thousandPos = -1;
    int thousandCount = 0;
    int scaleAdjust = 0;
    for (size_t i = section; i < f.size() && f[i] != ';';) {
      const char ch = f[i++];
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          if (firstDigit == INT_MAX) firstDigit = digitCount;
          lastDigit = ++digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // Commas between digits group; commas right before the point (or the end) divide by 1000.
          if (digitCount > 0 && decimalPos < 0) {
            // A comma at the same digit count as the last one adds another division by 1000; one
            // at a different count proves the earlier comma stood between digits. "#,##0,"
            // therefore groups and divides: 1234567 gives "1,235".
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          // Each '%' multiplies by 100; the sign itself is written as a literal in the second
          // pass.
          scaleAdjust += 2;
          break;
        case '\'':
        case '"':
          while (i < f.size() && f[i] != ch) ++i;
          if (i < f.size()) ++i;
          break;
        case '\\':
          if (i < f.size()) ++i;
          break;
        default:
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos)
        scaleAdjust -= thousandCount * 3;
      else
        thousandSeps = true;
    }

    if (d.IsZero()) {
      d.scale = 0;
      break;
    }
    d.scale += scaleAdjust;
    // digitCount - decimalPos is the number of decimal placeholders, so "0.##" keeps three digits
    // of 1.239 and gives "1.24".
    RoundDigits(d, d.scale + digitCount - decimalPos);
    if (d.IsZero()) {
      // Rounded away entirely: the zero section, if there is one, takes over.
      const size_t zero = FindSection(f, 2);
      // A fallback to the first section counts as a change too: -0.3 in "0;(0)" rounds to zero and
      // prints "0", not "(0)".
      if (zero != section) {
        section = zero;
        continue;
      }
    }
    break;
  }

  // Turns both indexes into places relative to the point, where the units digit is 1 and the first
  // decimal is 0. "#,##0.00" gives firstDigit 1 and lastDigit -2: zeros are forced from the units
  // down to the second decimal.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos = std::max(d.scale, decimalPos);
  int adjust = d.scale - decimalPos;  // > 0: more integer digits than placeholders
  // Comes to d.scale or the zero-padded width, whichever is larger.
  const int groupedDigits = std::max(firstDigit, digPos + std::min(adjust, 0));
  // The negative section writes its own sign or brackets, so -1.5 in "0.0;(0.0)" gives "(1.5)".
  if (section == 0) AppendSign(out, d);

  int cur = 0;
  // pos is the place of the digit just written, so a comma follows places 4, 7, 10 and so on.
  auto separatorAfter = [&](int pos) {
    if (thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupedDigits) out += ',';
  };
  bool decimalWritten = false;
  for (size_t i = section; i < f.size() && f[i] != ';';) {
    const char ch = f[i++];
    // 1234 in "0-00" writes the surplus "1" before the first placeholder and gives "12-34". The
    // point counts as well, for patterns such as ".00" with no integer placeholder.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // The extra leading digits go where the first placeholder is.
      for (; adjust > 0; --adjust, --digPos) {
        out += d.At(cur++);
        separatorAfter(digPos);
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char digit = 0;
        // The number has no digit this far left. A zero appears only at or below firstDigit: 12
        // gives "0012" in "0000" but "12" in "####".
        if (adjust < 0) {
          ++adjust;
          if (digPos <= firstDigit) digit = '0';
        } else if (cur < d.Count()) {
          digit = d.At(cur++);
        } else if (digPos > lastDigit) {
          // Past the stored digits, zeros are still needed for trimmed integer places and for
          // decimals up to the last '0'; later '#' places stay empty.
          digit = '0';
        }
        if (digit != 0) {
          out += digit;
          separatorAfter(digPos);
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point is written only if a decimal will follow: 5 in "0.##" prints "5", in "0.0#" it
        // prints "5.0".
        if (lastDigit < 0 || (decimalPos < digitCount && cur < d.Count())) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (i < f.size() && f[i] != ch) out += f[i++];
        if (i < f.size()) ++i;
        break;
      case '\\':
        if (i < f.size()) out += f[i++];
        break;
      default:
        out += ch;
        break;
    }
  }
}

// Takes the value twice: magnitude and sign for the decimal formats, and the bit pattern cut to
// the type's width for X.
bool AppendInteger(std::string& out, unsigned long long magnitude, bool negative, unsigned long long bits,
                   std::string_view format) {
  Standard spec;
  if (!ParseStandard(format, spec)) {
    AppendCustom(out, FromInteger(magnitude, negative), format);
    return true;
  }
  if (spec.precision > kMaxPrecision) return false;
  switch (spec.letter) {
    case 'D':
    case 'd': {
      const std::string digits = std::to_string(magnitude);
      if (negative && magnitude != 0) out += '-';
      // Precision counts digits without the sign, so D3 of -5 is "-005".
      if (static_cast<int>(digits.size()) < spec.precision)
        out.append(static_cast<size_t>(spec.precision) - digits.size(), '0');
      out += digits;
      return true;
    }
    case 'X':
    case 'x': {
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
      const auto size = static_cast<size_t>(result.ptr - buffer);
      if (static_cast<int>(size) < spec.precision)
        out.append(static_cast<size_t>(spec.precision) - size, '0');
      for (size_t i = 0; i < size; ++i)
        out += spec.letter == 'X' && buffer[i] >= 'a' ? static_cast<char>(buffer[i] - 'a' + 'A') : buffer[i];
      return true;
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      // Without a precision, integers print every digit and never turn scientific, however long
      // they are.
      if (spec.precision <= 0 || spec.letter == 'R' || spec.letter == 'r') {
        if (negative && magnitude != 0) out += '-';
        out += std::to_string(magnitude);
        return true;
      }
      return AppendStandardDecimal(out, FromInteger(magnitude, negative), spec);
    default:
      return AppendStandardDecimal(out, FromInteger(magnitude, negative), spec);
  }
}

bool AppendFloating(std::string& out, double v, bool isFloat, std::string_view format) {
  Standard spec;
  const bool standard = ParseStandard(format, spec);
  if (standard) {
    if (spec.precision > kMaxPrecision) return false;
    // Checked before NaN and infinity so that an unsupported letter such as D is rejected for
    // those values too.
    if (std::string_view("GgRrFfNnPpEe").find(spec.letter) == std::string_view::npos) return false;
  }
  if (std::isnan(v)) {
    out += "NaN";
    return true;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  if (!standard) {
    Decimal d = Exact(v);
    RoundDigits(d, isFloat ? kFloatCustomDigits : kDoubleCustomDigits);
    AppendCustom(out, std::move(d), format);
    return true;
  }
  const char upper = spec.letter >= 'a' ? static_cast<char>(spec.letter - 'a' + 'A') : spec.letter;
  if (upper == 'R' || (upper == 'G' && spec.precision <= 0)) {
    // The float was widened on the way in. Narrowing it back gives "0.1" for 0.1f instead of the
    // longer digits of its double value.
    const Decimal d = isFloat ? Shortest(static_cast<float>(v)) : Shortest(v);
    const int general = isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits;
    // The limit grows with the digits needed: 12345678f has 8 and prints in full, while 1e7f has
    // one and becomes "1E+07".
    AppendGeneral(out, d, std::max(d.Count(), general), spec.letter >= 'a' ? 'e' : 'E');
    return true;
  }
  return AppendStandardDecimal(out, Exact(v), spec);
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts
// once.
int CodePoints(std::string_view s) {
  return static_cast<int>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Parses a run of digits at `i`; false when there is none or it exceeds `limit`.
bool ParseNumber(std::string_view s, size_t& i, int limit, int& value) {
  const size_t start = i;
  value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    // Checking after each digit stops long before int overflow: with the limits used here, value
    // never exceeds 9999999.
    if (value > limit) return false;
    ++i;
  }
  return i > start;
}

void SkipSpaces(std::string_view s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// The inside of one placeholder: index[,alignment][:format]. False when malformed or unusable.
bool AppendItem(std::string& out, std::string_view item, std::span<const FormatArg> args) {
  size_t i = 0;
  int index = 0;
  if (!ParseNumber(item, i, kMaxIndex, index)) return false;
  SkipSpaces(item, i);
  int alignment = 0;
  if (i < item.size() && item[i] == ',') {
    ++i;
    SkipSpaces(item, i);
    const bool left = i < item.size() && item[i] == '-';
    if (left) ++i;
    if (!ParseNumber(item, i, kMaxAlignment, alignment)) return false;
    if (left) alignment = -alignment;
    SkipSpaces(item, i);
  }
  std::string_view format;
  if (i < item.size()) {
    if (item[i] != ':') return false;
    format = item.substr(i + 1);
  }
  if (static_cast<size_t>(index) >= args.size()) return false;
  const FormatArg& arg = args[static_cast<size_t>(index)];
  if (alignment == 0) return arg.AppendTo(out, format);

  // Padding depends on the finished length, so the text is built aside; a failure then leaves out
  // untouched.
  std::string text;
  if (!arg.AppendTo(text, format)) return false;
  // Text wider than the alignment gives a pad of zero or less and is written whole, never cut.
  const int pad = std::abs(alignment) - CodePoints(text);
  if (pad > 0 && alignment > 0) out.append(static_cast<size_t>(pad), ' ');
  out += text;
  if (pad > 0 && alignment < 0) out.append(static_cast<size_t>(pad), ' ');
  return true;
}

// Shifting a 64-bit value by 64 is undefined, so full width is a case of its own.
unsigned long long Mask(unsigned char bytes) { return bytes >= 8 ? ~0ULL : (1ULL << (bytes * 8)) - 1; }

}  // namespace

bool FormatArg::AppendTo(std::string& out, std::string_view format) const {
  struct Visitor {
    std::string& out;
    std::string_view format;
    unsigned char bytes;
    bool operator()(const std::string& s) const {
      out += s;
      return true;
    }
    bool operator()(bool b) const {
      out += b ? "True" : "False";
      return true;
    }
    bool operator()(long long v) const {
      const auto bits = static_cast<unsigned long long>(v);
      // Negating in unsigned arithmetic also gives the right magnitude for the smallest long long,
      // which has no positive counterpart. The mask undoes sign extension: -1 from a 16-bit type
      // is FFFF in X.
      return AppendInteger(out, v < 0 ? 0 - bits : bits, v < 0, bits & Mask(bytes), format);
    }
    bool operator()(unsigned long long v) const { return AppendInteger(out, v, false, v, format); }
    bool operator()(float v) const { return AppendFloating(out, v, true, format); }
    bool operator()(double v) const { return AppendFloating(out, v, false, format); }
  };
  // Nothing half-written stays behind when the format turns out not to apply.
  const size_t start = out.size();
  const bool ok = std::visit(Visitor{out, format, bytes}, value);
  if (!ok) out.resize(start);
  return ok;
}

std::string FormatArg::ToString(std::string_view format) const {
  std::string out;
  // The failed call has left out empty, and the empty format works for every stored type, so the
  // second call succeeds.
  if (!AppendTo(out, format)) AppendTo(out, {});
  return out;
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  size_t i = 0;
  while (i < format.size()) {
    const size_t brace = format.find_first_of("{}", i);
    if (brace == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, brace - i));
    i = brace;
    const bool doubled = i + 1 < format.size() && format[i + 1] == format[i];
    if (format[i] == '}' || doubled) {
      // "}}" and "{{" are escapes; a lone '}' is kept as written.
      out += format[i];
      i += doubled ? 2 : 1;
      continue;
    }
    // The first '}' ends the placeholder, even inside quotes, so a format cannot contain one.
    const size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    // Copying the placeholder back relies on AppendItem having appended nothing when it returns
    // false.
    if (!AppendItem(out, format.substr(i + 1, close - i - 1), args))
      out.append(format.substr(i, close - i + 1));
    i = close + 1;
  }
  return out;
}

std::string FormatNumber(double value, std::string_view format) { return FormatArg(value).ToString(format); }
std::string FormatNumber(long long value, std::string_view format) {
  return FormatArg(value).ToString(format);
}

}  // namespace engine
