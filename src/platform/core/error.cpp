/*
 * Flattens an exception and its chain of inner errors into text, the two Of overloads calling each
 * other once per level.
 */
#include "platform/core/error.h"

#include "platform/core/type_name.h"

namespace core {

ErrorReport ErrorReport::Of(const std::exception& error) {
  ErrorReport report{.message = error.what(), .summary = SimpleTypeName(typeid(error))};
  if (!report.message.empty()) report.summary += ": " + report.message;

  const auto* known = dynamic_cast<const Error*>(&error);
  // A standard exception carries no place and no inner error, so the chain ends here with an empty
  // trace.
  if (!known) return report;
  report.trace = TraceLine(known->where());
  if (known->inner()) {
    const ErrorReport inner = Of(known->inner());
    report.summary += " ---> " + inner.summary;
    // An inner standard exception has no trace and would otherwise add a blank line.
    if (!inner.trace.empty()) report.trace += "\n " + inner.trace;
  }
  return report;
}

ErrorReport ErrorReport::Of(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    // An exception_ptr gives access to its object only by rethrowing.
    std::rethrow_exception(error);
  } catch (const std::exception& standard) {
    return Of(standard);
  } catch (...) {
    return {.message = "unknown error", .summary = "unknown error"};
  }
}

std::string ErrorReport::ToString() const {
  return trace.empty() ? summary : summary + "\n " + trace;
}

std::string TraceLine(const std::source_location& where) {
  return std::string("at ") + where.file_name() + ':' + std::to_string(where.line());
}

}  // namespace core
