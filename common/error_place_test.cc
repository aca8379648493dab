/*
 * Checks the shape of the place text and what each half depends on.
 */
#include "common/error_place.h"

#include <regex>
#include <source_location>

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(ErrorPlaceTest, FourHexDigitsEachSideAndTheLineOnTheRight) {
  std::string place = error_place("sweeper/sweep.cc", 0x2A);
  EXPECT_TRUE(std::regex_match(place, std::regex("[0-9A-F]{4}:002A"))) << place;
}

TEST(ErrorPlaceTest, DependsOnTheFileNameNotOnItsFolders) {
  EXPECT_EQ(error_place("/one/build/sweep.cc", 7), error_place("other/sweep.cc", 7));
  // Only the hash halves are compared. Sixteen bits can collide, so this holds for these two
  // names, not for every pair.
  EXPECT_NE(error_place("sweep.cc", 7).substr(0, 4), error_place("spread.cc", 7).substr(0, 4));
}

TEST(ErrorPlaceTest, TakenFromTheCallersLocation) {
  auto here = std::source_location::current();
  EXPECT_EQ(error_place(here), error_place(here.file_name(), here.line()));
  // This current() is on a later line, so the line half differs.
  EXPECT_NE(error_place(here), error_place(std::source_location::current()));
}

}  // namespace
}  // namespace common
