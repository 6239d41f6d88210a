#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { info, warning, error };

// One line per message on stderr. Errors are counted so a test can fail on any.
struct Log {
  static void info(std::string_view message);
  static void warning(std::string_view message);
  static void error(std::string_view message);
  static int errorCount();
  static void resetErrorCount();
  // Receives every line as it is written (tests capture with it); empty restores stderr only.
  static void setSink(std::function<void(LogLevel, std::string_view)> sink);
  static void setQuiet(bool quiet);  // keep info lines off stderr
};

}  // namespace engine
