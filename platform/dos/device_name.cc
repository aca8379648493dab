/*
 * Reduces a path to its bare last name, then compares that in upper case with a fixed list of
 * device names.
 */
#include "platform/dos/device_name.h"

#include <array>

#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_name.h"

namespace platform {

DeviceName device_named(std::string_view dos_path) {
  const std::string plain = unquoted(dos_path);
  std::string_view last = split_last_part(plain).last;
  // Cuts at the first dot, so "NUL.TAR.GZ" becomes "NUL"; without a dot, find() gives npos and the
  // whole name stays.
  last = last.substr(0, last.find('.'));
  if (last.ends_with(':')) last.remove_suffix(1);
  const std::string name = to_upper(last);
  if (name == "CON") return {Device::kConsole, name};
  if (name == "NUL") return {Device::kNull, name};
  constexpr std::array kOthers = {"PRN",  "AUX",  "LPT1", "LPT2", "LPT3",
                                  "COM1", "COM2", "COM3", "COM4"};
  for (std::string_view other : kOthers) {
    if (name == other) return {Device::kOther, name};
  }
  return {};
}

}  // namespace platform
