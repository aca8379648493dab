/*
 * Runs device_named over a table of paths, checking both the device and the name it returns.
 */
#include "platform/dos/device_name.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The near misses guard whole-name matching: "console" and "nulx" begin with a device name, and in
// "con\x.txt" the device name is a directory, so the last part is "x".
TEST(DeviceNamedTest, AnyCaseExtensionOrDirectory) {
  const struct {
    std::string path;
    Device device;
    std::string name;
  } cases[] = {
      {"con", Device::kConsole, "CON"},
      {"CON:", Device::kConsole, "CON"},
      {"sub\\Con.txt", Device::kConsole, "CON"},
      {"C:\\TMP\\NUL.TXT  ", Device::kNull, "NUL"},
      {"c:nul", Device::kNull, "NUL"},
      {"prn", Device::kOther, "PRN"},
      {"aux.dat", Device::kOther, "AUX"},
      {"LPT3", Device::kOther, "LPT3"},
      {"com1:", Device::kOther, "COM1"},
      {"COM5", Device::kNone, ""},
      {"LPT0", Device::kNone, ""},
      {"console", Device::kNone, ""},
      {"con\\x.txt", Device::kNone, ""},
      {"nulx", Device::kNone, ""},
      {"", Device::kNone, ""},
  };
  // An ordinary name must also come back with an empty name field.
  for (const auto& c : cases) {
    const DeviceName got = device_named(c.path);
    EXPECT_EQ(got.device, c.device) << c.path;
    EXPECT_EQ(got.name, c.name) << c.path;
  }
}

}  // namespace
}  // namespace platform
