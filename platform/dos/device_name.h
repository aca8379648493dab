// DOS's device names: CON, NUL, PRN, AUX, LPT1 to LPT3 and COM1 to COM4 name a device in every
// directory, in any case and with any extension. Pure functions on names.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Device {
  kNone,     // an ordinary name
  kConsole,  // CON: reads standard input, writes to the screen
  kNull,     // NUL: reads nothing, takes everything
  kOther,    // a printer or a serial port, none of which is there
};

struct DeviceName {
  Device device = Device::kNone;
  std::string name;  // "PRN": the device's own name, upper case, for its messages
};

// The device that the last part of `dos_path` names ("con", "C:\TMP\NUL.TXT", "prn:"), blanks
// at its end and double quotes ignored; kNone for any other name.
DeviceName device_named(std::string_view dos_path);

}  // namespace platform
