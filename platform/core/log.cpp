/*
 * Routes info, warning and error messages through one write function, which counts errors, hands
 * the message to an optional sink and prints to stderr. The counter, quiet flag and sink share one
 * static that is built on first use.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
struct LogState {
  int errors = 0;
  bool quiet = std::getenv("ARCADE_QUIET") != nullptr;
  std::function<void(LogLevel, std::string_view)> sink;
};
LogState& state() {
  static LogState s;
  return s;
}
void write(LogLevel level, std::string_view message) {
  auto& s = state();
  if (level == LogLevel::error) ++s.errors;
  if (s.sink) s.sink(level, message);
  // The sink has already run by now, so quiet mode hides info lines from stderr alone.
  if (level == LogLevel::info && s.quiet) return;
  const char* prefix = level == LogLevel::error ? "error: " : level == LogLevel::warning ? "warning: " : "";
  // A string_view need not end in a zero byte, so its length bounds the print.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}
}  // namespace

void Log::info(std::string_view m) { write(LogLevel::info, m); }
void Log::warning(std::string_view m) { write(LogLevel::warning, m); }
void Log::error(std::string_view m) { write(LogLevel::error, m); }
int Log::errorCount() { return state().errors; }
void Log::resetErrorCount() { state().errors = 0; }
void Log::setSink(std::function<void(LogLevel, std::string_view)> sink) { state().sink = std::move(sink); }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void reportNoneAccess(const char* what) {
  Log::error(std::string("call through a reference that reads as none (") + what + ")");
}

}  // namespace engine
