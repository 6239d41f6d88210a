#pragma once
#include <string>

namespace engine {

// Plain decimal.
std::string str(int v);
std::string str(long v);
std::string str(long long v);
// Shortest text with up to seven significant digits and no trailing zeros (12.75, 81.89999).
std::string str(float v);
std::string str(double v) = delete;  // game reals are float

}  // namespace engine
