/*
 * Compares the output with a head built from the arguments, byte for byte, and leaves just the
 * place after it to a pattern, since that is the part a build changes.
 */
#include "tests/e2e/report_match.h"

#include <regex>

namespace e2e {

testing::AssertionResult is_output_then_report(const std::string& output, const std::string& before,
                                               const std::string& message,
                                               const std::string& module) {
  const std::string head = before + "\r\n" + message + " in module " + module + " at address ";
  // The pattern must cover the whole rest, so text after the report's CR LF fails too.
  if (!output.starts_with(head) ||
      !std::regex_match(output.substr(head.size()), std::regex("[0-9A-F]{4}:[0-9A-F]{4}\r\n"))) {
    return testing::AssertionFailure() << "output:\n"
                                       << output << "\nexpected:\n"
                                       << head << "XXXX:XXXX\r\n";
  }
  return testing::AssertionSuccess();
}

}  // namespace e2e
