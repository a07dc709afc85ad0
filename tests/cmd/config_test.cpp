#include <gtest/gtest.h>

#include "cmd/config.hpp"
#include "mapping/font_type.hpp"

namespace dotkiln {
namespace {

Configuration decode_ok(const std::string& text, std::vector<std::string>* warnings = nullptr) {
  Configuration s;
  std::string error;
  std::vector<std::string> found;
  EXPECT_TRUE(decode_config(text, "c.json", s, error, found)) << error;
  if (warnings != nullptr) *warnings = found;
  return s;
}

std::string decode_error(const std::string& text) {
  Configuration s;
  std::string error;
  std::vector<std::string> warnings;
  EXPECT_FALSE(decode_config(text, "c.json", s, error, warnings)) << text;
  return error;
}

TEST(Configuration, ReadsEveryKey) {
  std::vector<std::string> warnings;
  Configuration s = decode_ok(R"({
    "fontType": "16", "outputBdf": "o.bdf", "fontForgeScript": "s.pe", "fontForgeProject": "p.sfd", "workTtf": "w.ttf", "pbmDir": "pbm",
    "data": {"cp932Table": "t.txt", "bdfHeader12": "h12", "bdfHeader16": "h16", "bdfFont6x12": "a6x12",
             "bdfFont8x16": "a8x16", "bdfFont8x12": "a8x12", "fontForgeTemplate": "tpl.sfd"},
    "batch": {"potraceExe": "potrace", "fontForgeExe": "fontforge", "ttxExe": "ttx", "ttxXml": "x.xml",
              "editedTtxXml": "e.xml", "fontVersion": "1.0", "woff2": "f.woff2"}})",
                              &warnings);
  EXPECT_EQ(warnings, std::vector<std::string>{});
  EXPECT_EQ(s.font_type, "16");
  EXPECT_EQ(s.output_bdf, "o.bdf");
  EXPECT_EQ(s.fontforge_script, "s.pe");
  EXPECT_EQ(s.fontforge_project, "p.sfd");
  EXPECT_EQ(s.work_ttf, "w.ttf");
  EXPECT_EQ(s.tile_directory, "pbm");
  EXPECT_EQ(s.data.shift_jis_table, "t.txt");
  EXPECT_EQ(s.data.bdf_header_12, "h12");
  EXPECT_EQ(s.data.bdf_header_16, "h16");
  EXPECT_EQ(s.data.ank_font_6x12, "a6x12");
  EXPECT_EQ(s.data.ank_font_8x16, "a8x16");
  EXPECT_EQ(s.data.ank_font_8x12, "a8x12");
  EXPECT_EQ(s.data.fontforge_template, "tpl.sfd");
  EXPECT_EQ(s.batch.potrace, "potrace");
  EXPECT_EQ(s.batch.fontforge, "fontforge");
  EXPECT_EQ(s.batch.ttx, "ttx");
  EXPECT_EQ(s.batch.os2_dump, "x.xml");
  EXPECT_EQ(s.batch.patched_os2_dump, "e.xml");
  EXPECT_EQ(s.batch.font_version, "1.0");
  EXPECT_EQ(s.batch.woff2, "f.woff2");
}

// A key the configuration does not know is left out with a warning naming the
// nearest known key, in any record; a key matched whatever its case gets none.
TEST(Configuration, WarnsOfUnknownKeys) {
  const struct {
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {R"({"PBMDIR": "a", "data": {"CP932table": "t"}, "BATCH": {"WOFF2": "w"}})", {}},
      {R"({"pbmdirectory": "tiles"})", {"c.json: unknown key \"pbmdirectory\" is left out; did you mean \"pbmDir\"?"}},
      {R"({"batch": {"wof2": "font.woff2"}})",
       {"c.json: unknown key \"batch\".\"wof2\" is left out; did you mean \"batch\".\"woff2\"?"}},
      // A key in the wrong record: the nearest is the one where it belongs.
      {R"({"potraceExe": "potrace"})",
       {"c.json: unknown key \"potraceExe\" is left out; did you mean \"batch\".\"potraceExe\"?"}},
      {R"({"Data": {"fonttype": "16"}})",
       {"c.json: unknown key \"Data\".\"fonttype\" is left out; did you mean \"fontType\"?"}},
      // Once for a key given twice; the key shown escaped, on one line.
      {R"({"font type": "16", "font type": "12", "x\ny": 1})",
       {"c.json: unknown key \"font type\" is left out; did you mean \"fontType\"?",
        "c.json: unknown key \"x\\ny\" is left out; did you mean \"batch\".\"otb\"?"}},
      // Nothing inside an unknown record is looked at.
      {R"({"comments": {"pbmdirectory": 1}})",
       {"c.json: unknown key \"comments\" is left out; did you mean \"workTtf\"?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> warnings;
    decode_ok(c.text, &warnings);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(Configuration, MatchesKeysLikeTheFileSays) {
  // Letter case does not matter when no key matches exactly.
  EXPECT_EQ(decode_ok(R"({"PBMDIR": "a"})").tile_directory, "a");
  EXPECT_EQ(decode_ok(R"({"data": {"CP932table": "t"}})").data.shift_jis_table, "t");
  // Keys are handled in document order: the later one wins, whatever its case.
  EXPECT_EQ(decode_ok(R"({"pbmDir": "exact", "PbmDir": "later"})").tile_directory, "later");
  EXPECT_EQ(decode_ok(R"({"PbmDir": "first", "pbmDir": "x", "PBMDIR": "last"})").tile_directory, "last");
  EXPECT_EQ(decode_ok(R"({"pbmDir": "a", "PBMdir": "b", "pbmDir": "c"})").tile_directory, "c");
  // A second "data" object adds to the first.
  Configuration merged = decode_ok(R"({"data": {"cp932Table": "t"}, "data": {"bdfHeader12": "h"}})");
  EXPECT_EQ(merged.data.shift_jis_table, "t");
  EXPECT_EQ(merged.data.bdf_header_12, "h");
  // Unknown keys are ignored at any depth, whatever their value.
  Configuration s = decode_ok(
      R"({"unknown": {"pbmDir": 5, "x": [1, {"y": null}]}, "data": {"extra": [true], "cp932Table": "t"},
          "list": [[], {}], "num": 1.5, "pbmDir": "p"})");
  EXPECT_EQ(s.tile_directory, "p");
  EXPECT_EQ(s.data.shift_jis_table, "t");
  // null and missing keys leave fields empty.
  Configuration n = decode_ok(R"({"pbmDir": null, "data": null, "batch": {"ttxExe": null}})");
  EXPECT_EQ(n.tile_directory, "");
  EXPECT_EQ(n.batch.ttx, "");
  EXPECT_EQ(decode_ok("{}").output_bdf, "");
  EXPECT_EQ(decode_ok(" \n{ }\n").output_bdf, "");
}

TEST(Configuration, RejectsWrongTypesAndInvalidJson) {
  const struct {
    std::string text;
    std::string expected;  // a part the error text must hold
  } cases[] = {
      {R"({"pbmDir": 5})", "c.json: the value of \"pbmDir\" must be a string or null, not a number"},
      {R"({"data": "x"})", "c.json: the value of \"data\" must be an object or null, not a string"},
      {R"({"data": {"cp932Table": ["a"]}})", "\"data\".\"cp932Table\" must be a string or null, not an array"},
      {R"({"batch": {"TTXEXE": true}})", "\"batch\".\"TTXEXE\" must be a string or null, not a boolean"},
      {R"({"workTtf": {}})", "\"workTtf\" must be a string or null, not an object"},
      // A NUL would cut the path short: the run would open another file than the one named.
      {R"({"data": {"bdfFont8x12": "ank.bdf\u0000.txt"}})",
       "c.json: the value of \"data\".\"bdfFont8x12\" holds a NUL character (\\u0000)"},
      {R"(["a"])", "c.json: the configuration must be a JSON object, not an array"},
      {R"("text")", "must be a JSON object, not a string"},
      {"null", "must be a JSON object, not null"},
      {"", "c.json: invalid JSON:"},
      {std::string("\xFF\xFE{\0}\0", 6), "c.json: invalid JSON: the file is in UTF-16; save it as UTF-8"},
      {std::string("\xFE\xFF\0{\0}", 6), "c.json: invalid JSON: the file is in UTF-16; save it as UTF-8"},
      // Without a byte-order mark UTF-16 shows as NUL bytes between the ASCII characters.
      {std::string("{\0\"\0p\0\"\0:\0\"\0x\0\"\0}\0", 18), "c.json: invalid JSON: the file is in UTF-16; save it as UTF-8"},
      {std::string("\0{\0}", 4), "c.json: invalid JSON: the file is in UTF-16; save it as UTF-8"},
      // The parser would stop at a NUL byte and take what came before it as the whole file.
      {std::string("{\"pbmDir\": \"x\"}\n\0garbage", 24),
       "c.json: invalid JSON: a NUL byte at line 2, column 1; JSON text never holds one"},
      // Saved by a Japanese Windows editor in Shift_JIS: the path of the table has kanji in it.
      {"{\n  \"data\": {\"cp932Table\": \"\x95\\\x8E\x9A.txt\"}}",
       "c.json: invalid JSON: the byte 0x95 at line 2, column 27 is not UTF-8 (a file in Shift_JIS or another code "
       "page?); save it as UTF-8"},
      {R"({"pbmDir": "a",})", "c.json: invalid JSON: "},
      {R"({"pbmDir": "a"} x)", "c.json: invalid JSON: "},
      {"{\n  \"pbmDir\": 'a'\n}", "line 2"},
      // A string cut short by the end of its line: the mistake is at the end of
      // that line, not at the start of the next.
      {"{\n  \"pbmDir\": \"tiles\n}", "c.json: invalid JSON: parse error at line 2, column 19: syntax error"},
      // A Windows path written with single backslashes.
      {R"({"pbmDir": "C:\pbm"})",
       "forbidden character after backslash; last read: '\"C:\\p'; a backslash in JSON begins an escape: write each one "
       "in a path as \\\\, or use /"},
  };
  for (const auto& c : cases) {
    std::string error = decode_error(c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(FontTypes, TableAndShortNames) {
  const struct {
    std::string value;
    FontType size;
    int height, width;
    std::string name, short_name;
  } rows[] = {
      {"12", FontType::font12, 12, 6, "PC Engine 12dot", "12"},
      {"16", FontType::font16, 16, 8, "PC Engine 16dot", "16"},
      {"12a8", FontType::font12a8, 12, 8, "PC Engine 12dot (Ascii 8dot)", "12(a8)"},
      {"16k12", FontType::font16k12, 12, 8, "PC Engine 16dot (Kanji 12dot)", "16(k12)"},
  };
  for (const auto& r : rows) {
    auto row = find_font_type(r.value);
    ASSERT_TRUE(row) << r.value;
    EXPECT_EQ(row->size, r.size);
    EXPECT_EQ(row->ank_height, r.height);
    EXPECT_EQ(row->ank_width, r.width);
    EXPECT_EQ(row->font_name, r.name);
    EXPECT_EQ(row->short_name, r.short_name);
  }
  for (const char* bad : {"24", " 12", "16K12", "", "12 "}) EXPECT_FALSE(find_font_type(bad)) << bad;
}

}  // namespace
}  // namespace dotkiln
