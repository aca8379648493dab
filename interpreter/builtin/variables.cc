/*
 * Keeps the variables as a list in order of arrival, searched from the front without regard to
 * case. get and set both go through index_of, where the list's size stands for "not found".
 */
#include "interpreter/builtin/variables.h"

#include "platform/dos/dos_name.h"

namespace interpreter {

Variables::Variables(const std::vector<std::string_view>& entries) {
  variables_.reserve(entries.size());
  for (const std::string_view entry : entries) {
    // The first "=" splits the entry, so "A=b=c" gives A the value "b=c"; an entry without a name
    // is dropped. Names keep their spelling here, while set stores them in upper case.
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    variables_.push_back(
        {std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1))});
  }
}

std::size_t Variables::index_of(std::string_view name) const {
  const std::string upper = platform::to_upper(name);
  std::size_t i = 0;
  while (i < variables_.size() && platform::to_upper(variables_[i].name) != upper) ++i;
  return i;
}

std::string Variables::get(std::string_view name) const {
  const std::size_t i = index_of(name);
  // A missing variable and one with an empty value look the same to the caller.
  return i < variables_.size() ? variables_[i].value : std::string();
}

void Variables::set(std::string_view name, std::string_view value) {
  const std::size_t i = index_of(name);
  if (value.empty()) {
    if (i < variables_.size()) variables_.erase(variables_.begin() + static_cast<long>(i));
    return;
  }
  // Copied before the list changes, so `name` and `value` may point into the entry being replaced.
  Variable variable{platform::to_upper(name), std::string(value)};
  if (i < variables_.size()) {
    // Replacing in place keeps the variable's position in entries().
    variables_[i] = std::move(variable);
  } else {
    variables_.push_back(std::move(variable));
  }
}

std::vector<std::string> Variables::entries() const {
  std::vector<std::string> lines;
  for (const Variable& v : variables_) lines.push_back(v.name + "=" + v.value);
  return lines;
}

}  // namespace interpreter
