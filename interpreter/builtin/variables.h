// The interpreter's variables: the environment it was started with, changed by SET, PATH and
// PROMPT for the rest of its run. No program is started, so nothing else sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace interpreter {

class Variables {
 public:
  Variables() = default;
  // From "NAME=value" entries, in order; an entry without "=" is left out.
  explicit Variables(const std::vector<std::string_view>& entries);

  // The value of `name` (any case); empty when it is not set.
  std::string get(std::string_view name) const;
  // Sets `name` (upper-cased, as DOS keeps names) to `value`, replacing it in its place or
  // adding it at the end; an empty value removes it.
  void set(std::string_view name, std::string_view value);

  // "NAME=value" for every variable, in order.
  std::vector<std::string> entries() const;

 private:
  struct Variable {
    std::string name;
    std::string value;
  };
  // The place of `name` (any case), or the end.
  std::size_t index_of(std::string_view name) const;

  std::vector<Variable> variables_;
};

}  // namespace interpreter
