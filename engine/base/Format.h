#pragma once
// .NET-style composite formatting: Format("{0,-8}{1:N0}", name, score).
//
// Placeholders are {index[,alignment][:format]}; {{ and }} are literal braces. Numbers use the invariant
// culture: '.' decimal point, ',' group separator, percent as "50 %". Supported formats:
//   integers  D X G N F P E and custom ("#,##0", "00", "+#;-#;0")
//   doubles   G R N F P E and custom; no format gives the shortest text that reads back to the same
//             value (floats at float precision, so 0.1f prints "0.1"; scientific from 1E+15 / 1E+07)
//   bool      "True" / "False"; strings and bools ignore the format
// Rounding: standard formats (F N P E G<n>) round the exact binary value, halves away from zero, so
// F1 of 0.25 is "0.3" while F2 of 2.675 (really 2.67499...) is "2.67". Custom formats first round
// doubles to 15 significant digits (floats to 7) like .NET, so "0.00" of 2.675 is "2.68".
// A value that rounds to zero prints without a minus sign ("-0" never appears).
// Custom formats have no exponent notation ("0.00E+0") and no per-mille sign.
//
// Never throws and logs nothing: a malformed placeholder, an unknown format or an index with no
// argument is copied to the output as written ("{3}" stays "{3}"). Alignment counts UTF-8 code points.
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format, type-erased so argument lists can be built at run time.
// char is a character; signed/unsigned char and the other integer types are numbers.
class FormatArg {
 public:
  FormatArg() = default;
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
      : bytes(static_cast<unsigned char>(sizeof(T))) {
    if constexpr (std::is_signed_v<T>)
      value = static_cast<long long>(v);
    else
      value = static_cast<unsigned long long>(v);
  }
  FormatArg(bool v) : value(v) {}
  FormatArg(char c) : value(std::string(1, c)) {}
  FormatArg(float v) : value(v) {}
  FormatArg(double v) : value(v) {}
  FormatArg(long double v) : value(static_cast<double>(v)) {}
  FormatArg(const char* s) : value(std::string(s ? s : "")) {}
  FormatArg(std::string_view s) : value(std::string(s)) {}
  FormatArg(std::string s) : value(std::move(s)) {}

  // Appends the value in `format`; returns false and appends nothing when the format does not apply
  // to the value (D on a double, an unknown letter).
  bool AppendTo(std::string& out, std::string_view format) const;
  // The value in `format`, or in its general form when the format does not apply.
  std::string ToString(std::string_view format = {}) const;

 private:
  std::variant<std::string, long long, unsigned long long, float, double, bool> value;
  unsigned char bytes = 8;  // integer width, so X of -1 as int32 is FFFFFFFF
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args) {
  return FormatArgs(format, std::span<const FormatArg>(args));
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatArgs(format, std::span<const FormatArg>());
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatArgs(format, std::span<const FormatArg>(list));
  }
}

// value.ToString(format); an unusable format gives the general form.
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(long long value, std::string_view format);
// Other integer widths and float keep their own width / precision.
template <class T>
requires((std::integral<T> || std::floating_point<T>)&&!std::same_as<T, bool> &&
         !std::same_as<T, char>) std::string FormatNumber(T value, std::string_view format) {
  return FormatArg(value).ToString(format);
}

}  // namespace engine
