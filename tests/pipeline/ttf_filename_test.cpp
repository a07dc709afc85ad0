#include <gtest/gtest.h>

#include "pipeline/ttf_filename.hpp"

namespace dotkiln {
namespace {

TEST(TtfFilename, FromFontTypeAndVersionOrTheOption) {
  const struct {
    FontType type;
    std::string version;
    std::string option;
    std::string name;
  } cases[] = {
      {FontType::font12, "", "", "pcengine_12.ttf"},
      {FontType::font16, "", "", "pcengine_16.ttf"},
      {FontType::font12a8, "", "", "pcengine_12a8.ttf"},
      {FontType::font16k12, "", "", "pcengine_16k12.ttf"},
      {FontType::font12, "3.0", "", "pcengine_12_V3.0.ttf"},
      {FontType::font16, "3.0", "", "pcengine_16_V3.0.ttf"},
      {FontType::font12a8, "3.0", "", "pcengine_12a8_V3.0.ttf"},
      {FontType::font16k12, "3.05", "", "pcengine_16k12_V3.05.ttf"},
      {FontType::font16k12, "3.0", "out/My Font(1).TTF", "out/My Font(1).TTF"},  // the option as it is
      {FontType::font12, "", "x", "x"},
  };
  for (const auto& file : cases) {
    EXPECT_EQ(ttf_filename(font_type_row(file.type), file.version, file.option), file.name);
  }
}

}  // namespace
}  // namespace dotkiln
