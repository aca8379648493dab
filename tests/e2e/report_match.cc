/*
 * Checks the output in two parts: the text known in advance is compared literally, and all that
 * remains must match one pattern, since the reason and the address vary.
 */
#include "tests/e2e/report_match.h"

#include <cctype>
#include <regex>

namespace e2e {

testing::AssertionResult is_output_then_report(const std::string& output, const std::string& before,
                                               const std::string& message,
                                               const std::string& module) {
  // The host's line comes first, on standard error, which the runs catch with the output.
  std::string program = module;
  for (char& c : program) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Becomes part of the pattern unescaped, so a message like "Illegal function call" matches
  // itself only because it has no regex characters.
  const std::string report = "\r\n" + message + " in module " + module + " at address ";
  // The prefix test comes first because substr throws when the output is shorter than `before`.
  // regex_match must consume the whole remainder, so anything printed after the address fails.
  if (!output.starts_with(before) ||
      !std::regex_match(output.substr(before.size()), std::regex(program + ": [^\n]+\n" + report +
                                                                 "[0-9A-F]{4}:[0-9A-F]{4}\r\n"))) {
    return testing::AssertionFailure() << "output:\n"
                                       << output << "\nexpected:\n"
                                       << before << program << ": ...\n"
                                       << report << "XXXX:XXXX\r\n";
  }
  return testing::AssertionSuccess();
}

}  // namespace e2e
