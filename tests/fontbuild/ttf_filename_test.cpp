#include <gtest/gtest.h>

#include "fontbuild/ttf_filename.hpp"

namespace dotkiln {
namespace {

TEST(TtfFilename, FromFontTypeAndVersionOrTheOption) {
  const struct {
    FontSize type;
    std::string version;
    std::string option;
    std::string name;
  } cases[] = {
      {FontSize::font12, "", "", "pcengine_12.ttf"},
      {FontSize::font16, "", "", "pcengine_16.ttf"},
      {FontSize::font12a8, "", "", "pcengine_12a8.ttf"},
      {FontSize::font16k12, "", "", "pcengine_16k12.ttf"},
      {FontSize::font12, "3.0", "", "pcengine_12_V3.0.ttf"},
      {FontSize::font16, "3.0", "", "pcengine_16_V3.0.ttf"},
      {FontSize::font12a8, "3.0", "", "pcengine_12a8_V3.0.ttf"},
      {FontSize::font16k12, "3.05", "", "pcengine_16k12_V3.05.ttf"},
      {FontSize::font16k12, "3.0", "out/My Font(1).TTF", "out/My Font(1).TTF"},  // the option as it is
      {FontSize::font12, "", "x", "x"},
  };
  for (const auto& file : cases) {
    EXPECT_EQ(ttf_filename(font_type_row(file.type), file.version, file.option), file.name);
  }
}

}  // namespace
}  // namespace dotkiln
