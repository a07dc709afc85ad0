#include <gtest/gtest.h>

#include "pipeline/font_names.hpp"
#include "programs/fontforge_script.hpp"
#include "platform/path_join.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::TempDir;

class fontforge_script : public ::testing::Test {
 protected:
  TempDir dir;
  Conversion conversion;
};

TEST_F(fontforge_script, WorkedExample) {
  conversion.font = font_type_row(FontType::font12a8);
  conversion.image_version = "3.0";
  conversion.config.tile_directory = "work/pbm";
  conversion.config.data.fontforge_template = "C:/fonts/template.sfd";
  conversion.config.fontforge_project = "work/font.sfd";
  conversion.config.work_ttf = "work/font.ttf";
  const std::string script = dir.file("createttf.pe");
  write_fontforge_script(conversion, "PC Engine 12dot (Ascii 8dot) Ver.3.0", "work/font.bdf", script);

  std::vector<std::string> lines = lines_of(read_file(script));
  ASSERT_EQ(lines.size(), 22u);
  for (int i = 4; i < 7; ++i) EXPECT_EQ(lines[i].substr(0, 2), "# ") << "line " << i + 1;
  lines.erase(lines.begin() + 4, lines.begin() + 7);
  const std::vector<std::string> expected = {
      "#!/usr/bin/fontforge -script",
      "#",
      "# createttf.pe",
      "#",
      "#",
      "",
      R"(Open("C:/fonts/template.sfd"))",
      R"(Import("work/font.bdf"))",
      // The tile pattern is joined with the platform's separator.
      testing::on_windows ? R"(Import("work\\pbm\\u*.svg"))" : R"(Import("work/pbm/u*.svg"))",
      R"(RenameGlyphs("Adobe Glyph List"))",
      R"(SetFontNames("PC_Engine_12_a8_dot_V3_0", "PC Engine 12(a8)dot V3.0", "PC Engine 12dot (Ascii 8dot) Ver.3.0", "Regular", " ", $1))",
      "SelectAll()",
      "Simplify()",
      "CanonicalStart()",
      "CanonicalContours()",
      R"(Save("work/font.sfd"))",
      R"(Generate("work/font.ttf", "ttf", 4))",
      "Close()",
      "Quit()",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(read_file(script).back(), '\n');
}

// What the tile pattern adds to the tile directory in the script: the
// platform's separator (a Windows join adds none after a '\', and the
// literal escapes the one it adds) and the outline names.
std::string tile_pattern_suffix(const std::string& tile_directory) {
  if (path_separator == '/') return "/u*.svg";
  return tile_directory.ends_with('\\') ? "u*.svg" : R"(\\u*.svg)";
}

// Every path is written so that FontForge reads it back unchanged (the real
// FontForge checks that in real_tools_test): one literal with escapes only
// for the backslash, the double quote and the line feed, and Chr() terms
// where a literal cannot hold the byte.
TEST_F(fontforge_script, PathsInAllFiveLines) {
  const struct {
    std::string raw;
    std::string written;  // the expression for raw + suffix, less its closing quote
  } cases[] = {
      {R"(C:\fonts\x)", R"("C:\\fonts\\x)"},
      {R"(say "hi")", R"("say \"hi\")"},
      {"a\nb", R"("a\nb)"},
      {"tab\there", "\"tab\there"},
      {"かな", "\"かな"},
      {"no\u00a0break", "\"no\u00a0break"},
      {"wide\u3000space", "\"wide\u3000space"},
      {"bad\xff", "\"bad\xff"},
      {R"(\\server\share)", R"(Chr(92)+Chr(92)+"server\\share)"},
      {"\"q\"", R"(Chr(34)+"q\")"},
      {"\nx", R"(Chr(10)+"x)"},
      {"cr\rhere", R"("cr"+Chr(13)+"here)"},
      {"\r\\", R"(Chr(13)+Chr(92)+")"},
  };
  for (const auto& path : cases) {
    conversion.config.tile_directory = path.raw;
    conversion.config.data.fontforge_template = path.raw + ".sfd";
    conversion.config.fontforge_project = path.raw + ".proj";
    conversion.config.work_ttf = path.raw + ".ttf";
    const std::string script = dir.file("s.pe");
    write_fontforge_script(conversion, "PC Engine 12dot", path.raw + ".bdf", script);
    const std::string text = read_file(script);
    const std::string& written = path.written;
    EXPECT_NE(text.find("\n\nOpen(" + written + ".sfd\")\nImport(" + written + ".bdf\")\nImport(" + written +
                        tile_pattern_suffix(path.raw) + "\")\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nSave(" + written + ".proj\")\nGenerate(" + written + ".ttf\", \"ttf\", 4)\nClose()\n"),
              std::string::npos)
        << text;
  }
}

TEST_F(fontforge_script, EmptyTileDirectoryLeavesTheBareOutlinePattern) {
  const std::string script = dir.file("s.pe");
  write_fontforge_script(conversion, "PC Engine 12dot", "font.bdf", script);
  const std::vector<std::string> lines = lines_of(read_file(script));
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[11], R"(Import("u*.svg"))");
  EXPECT_EQ(lines[13], R"(SetFontNames("PC_Engine_12dot", "PC Engine 12dot", "PC Engine 12dot", "Regular", " ", $1))");
}

TEST_F(fontforge_script, ReplacesAnExistingScript) {
  const std::string script = dir.file("s.pe");
  testing::write_file(script, std::string(10000, 'x'));
  write_fontforge_script(conversion, "PC Engine 12dot", "font.bdf", script);
  EXPECT_EQ(read_file(script).substr(0, 2), "#!");
  EXPECT_EQ(lines_of(read_file(script)).size(), 22u);
}

TEST_F(fontforge_script, ScriptThatCannotBeCreatedIsAnErrorStop) {
  const std::string script = dir.file("missing/s.pe");
  Stop stop = testing::stop_of([&] { write_fontforge_script(conversion, "PC Engine 12dot", "font.bdf", script); });
  EXPECT_EQ(stop.kind, StopKind::error);
  EXPECT_NE(stop.text.find(script), std::string::npos) << stop.text;
}

TEST_F(fontforge_script, ScriptThatCannotBeWrittenIsAnErrorStop_NeedsMknod) {
  const std::string full = dir.file("full");
  if (!testing::make_full_device(full)) GTEST_SKIP() << "making a full device node needs root on Linux";
  Stop stop = testing::stop_of([&] { write_fontforge_script(conversion, "PC Engine 12dot", "font.bdf", full); });
  EXPECT_EQ(stop.kind, StopKind::error);
  EXPECT_NE(stop.text.find(full), std::string::npos) << stop.text;
}

TEST(FontNames, FamilyAndPostScriptNames) {
  const struct {
    FontType type;
    std::string version;
    std::string family;
    std::string postscript;
  } cases[] = {
      {FontType::font12, "", "PC Engine 12dot", "PC_Engine_12dot"},
      {FontType::font16, "", "PC Engine 16dot", "PC_Engine_16dot"},
      {FontType::font12a8, "", "PC Engine 12(a8)dot", "PC_Engine_12_a8_dot"},
      {FontType::font16k12, "", "PC Engine 16(k12)dot", "PC_Engine_16_k12_dot"},
      {FontType::font12, "3.0", "PC Engine 12dot V3.0", "PC_Engine_12dot_V3_0"},
      {FontType::font16, "3.0", "PC Engine 16dot V3.0", "PC_Engine_16dot_V3_0"},
      {FontType::font12a8, "3.0", "PC Engine 12(a8)dot V3.0", "PC_Engine_12_a8_dot_V3_0"},
      {FontType::font16k12, "2.1", "PC Engine 16(k12)dot V2.1", "PC_Engine_16_k12_dot_V2_1"},
  };
  for (const auto& names : cases) {
    const std::string family = font_family_name(font_type_row(names.type), names.version);
    EXPECT_EQ(family, names.family);
    EXPECT_EQ(postscript_name(family), names.postscript);
  }
  EXPECT_EQ(postscript_name("a|b.c-d"), "a_b_c-d");  // the bar is in the class too; other marks stay
}

}  // namespace
}  // namespace dotkiln
