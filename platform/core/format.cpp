/*
 * Turns numbers into text for the game, with floats rounded to seven significant digits and
 * special values spelled out.
 */
#include "platform/core/format.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string str(int v) { return std::to_string(v); }
std::string str(long v) { return std::to_string(v); }
std::string str(long long v) { return std::to_string(v); }

std::string str(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  std::string s(buf);
  auto e = s.find('e');
  // The exponent is split off so that trimming zeros cannot touch it: 12345678 becomes
  // 1.234568E+07.
  std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
  std::string exponent = e == std::string::npos ? "" : s.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  // A negative zero is shown without its sign.
  if (mantissa == "-0") mantissa = "0";
  if (!exponent.empty()) {
    // e+07 -> E+07
    exponent[0] = 'E';
  }
  return mantissa + exponent;
}

}  // namespace engine
