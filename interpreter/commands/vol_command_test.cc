// VOL, run by the interpreter against a scratch tree, with the tree checked afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/interpreter.h"
#include "tests/support/command_scene.h"

namespace interpreter {
namespace {

using test_support::CommandScene;

TEST(VolCommandTest, VolShowsTheLinesOfTheListingHeading) {
  for (const std::string line : {"vol", "VOL C:"}) {
    SCOPED_TRACE(line);
    CommandScene scene;
    scene.run({line});
    scene.run({"dir"});
    const std::string& out = scene.streams.out;
    const std::size_t volume_end = out.find("\r\n", out.find("Serial Number")) + 2;
    const std::string vol = out.substr(0, volume_end);
    EXPECT_EQ(vol.rfind("\r\n Volume in drive C ", 0), 0u) << vol;
    // DIR's heading starts with the same lines.
    EXPECT_EQ(out.substr(volume_end, vol.size()), vol);
    EXPECT_EQ(scene.streams.err, "");
  }
}

}  // namespace
}  // namespace interpreter
