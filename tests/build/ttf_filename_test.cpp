/*
 * Checks how the output font's file name is chosen, running a table of cases through ttf_filename.
 * The font type and version reach it through global run parameters, the option as an argument.
 */
#include <gtest/gtest.h>

#include "build/build_test_support.hpp"
#include "build/ttf_filename.hpp"
#include "cmd/run_params.hpp"

namespace dotkiln {
namespace {

TEST(TtfFilename, FromFontTypeAndVersionOrTheOption) {
  testing::reset_run_params();
  const struct {
    FontSize type;
    std::string version;
    std::string option;
    std::string name;
  } cases[] = {
      {font12, "", "", "pcengine_12.ttf"},
      {font16, "", "", "pcengine_16.ttf"},
      {font12a8, "", "", "pcengine_12a8.ttf"},
      {font16k12, "", "", "pcengine_16k12.ttf"},
      {font12, "3.0", "", "pcengine_12_V3.0.ttf"},
      {font16, "3.0", "", "pcengine_16_V3.0.ttf"},
      {font12a8, "3.0", "", "pcengine_12a8_V3.0.ttf"},
      {font16k12, "3.05", "", "pcengine_16k12_V3.05.ttf"},
      {font16k12, "3.0", "out/My Font(1).TTF", "out/My Font(1).TTF"},  // the option as it is
      {font12, "", "x", "x"},
  };
  // Both globals are set again for each row, so no case depends on the one before it.
  for (const auto& c : cases) {
    font_type = c.type;
    image_version = c.version;
    EXPECT_EQ(ttf_filename(c.option), c.name);
  }
}

}  // namespace
}  // namespace dotkiln
