// One card in, a set of fonts out: the in-memory conversion's lines,
// warnings and file names, its survey of the card, and its stops on a card
// or kit file that is no good.
#include "pipeline/card_fonts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>

#ifndef _WIN32
#include <csignal>
#endif

#include <nlohmann/json.hpp>

#include "fontbuilder/pcf_file.hpp"
#include "pipeline/run_font_source.hpp"
#include "platform/interrupt.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;

const std::string sample_dir = DOTKILN_SAMPLE_DIR;

std::string sample_file(const std::string& name) { return path_join(sample_dir, name); }

// The sample's kit as its configurations name it, each file by its path as
// the command line names it.
CardKit sample_kit() {
  const nlohmann::json data = nlohmann::json::parse(read_file(sample_file("dotkiln12.json")))["data"];
  auto file = [&](const char* key) {
    const std::string path = sample_file(data[key].get<std::string>());
    return KitFile{path, read_file(path)};
  };
  return {file("cp932Table"),  file("bdfHeader12"), file("bdfHeader16"),
          file("bdfFont6x12"), file("bdfFont8x16"), file("bdfFont8x12"), "1.0"};
}

std::int64_t made_at() { return font_date(std::getenv("SOURCE_DATE_EPOCH")); }

// Every font type of the table.
const std::vector<FontType> all_types = [] {
  std::vector<FontType> types;
  for (const FontTypeRow& row : font_types) types.push_back(row.size);
  return types;
}();

// Every set holds the PCF font of its BDF font, which the batch run does not
// make; the last type's also the card's fontconfig file.
TEST(CardFonts, EachSetHoldsThePcfOfItsBdfAndTheLastTheFontconfigFile) {
  const std::string card = read_file(sample_file("system_card.pce"));
  const std::vector<CardFontSet> sets = card_fonts(sample_file("system_card.pce"), card, sample_kit(), all_types, made_at());
  ASSERT_EQ(sets.size(), all_types.size());
  for (const CardFontSet& set : sets) {
    const std::string stem = "pcengine_" + std::string(font_type_row(set.type).option_value) + "_V3.0";
    SCOPED_TRACE(stem);
    const bool last = set.type == all_types.back();
    ASSERT_EQ(set.files.size(), last ? 6u : 5u);
    EXPECT_EQ(set.files[4].name, stem + ".pcf");
    EXPECT_TRUE(set.files[4].bytes == pcf_of_bdf(set.files[0].bytes));
    if (last) {
      EXPECT_TRUE(set.files[5].name.ends_with(".conf")) << set.files[5].name;
    }
  }
}

// 256 KiB of random bytes, the same every run.
std::string random_card() {
  std::mt19937 bytes(24);
  std::string card(256 * 1024, '\0');
  for (char& byte : card) byte = static_cast<char>(bytes() & 0xFF);
  return card;
}

TEST(CardFonts, ARandomFileGivesTheWarningAndStillTheFonts) {
  const std::vector<CardFontSet> sets = card_fonts("random.bin", random_card(), sample_kit(), {FontType::font16}, made_at());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].lines, std::vector<std::string>{"font_type 16"});
  EXPECT_EQ(sets[0].warnings,
            std::vector<std::string>{"warning: random.bin: the first kanji glyph (JIS 0x2121, the ideographic space) is "
                                     "not blank; the file may not be a System Card image, may start with a header of "
                                     "another size, or may need another -font_type"});
  std::vector<std::string> names;
  for (const FontFile& file : sets[0].files) {
    names.push_back(file.name);
    EXPECT_FALSE(file.bytes.empty()) << file.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"pcengine_16.bdf", "pcengine_16.ttf", "pcengine_16.otb", "pcengine_16.woff2",
                                               "pcengine_16.pcf"}));
}

TEST(CardFonts, SurveyShowsSizeCopierHeaderAndVersion) {
  const std::string card = read_file(sample_file("system_card.pce"));
  const CardSurvey plain = survey_card("card.pce", card);
  EXPECT_EQ(plain.size, card.size());
  EXPECT_FALSE(plain.copier_header);
  EXPECT_EQ(plain.version, "3.0");
  const CardSurvey with_header = survey_card("card.pce", std::string(512, '\0') + card);
  EXPECT_EQ(with_header.size, card.size() + 512);
  EXPECT_TRUE(with_header.copier_header);
  EXPECT_EQ(with_header.version, "3.0");
  EXPECT_EQ(survey_card("random.bin", random_card()).version, "");
}

TEST(CardFonts, BadCardOrKitFileStopsNamingIt) {
  const std::string too_large =
      "card.bin: the file holds 5242880 bytes, but a System Card image holds 262144 bytes (262656 with a copier header): "
      "give the dump of a System Card, not a CD image";
  struct Case {
    const char* what;
    std::string card;
    std::function<void(CardKit&)> break_kit;
    FontType type;
    StopKind kind;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a card over the limit", std::string(5 * 1024 * 1024, '\0'), nullptr, FontType::font12, StopKind::error, too_large},
      {"a card too short for the type", std::string(1000, '\0'), nullptr, FontType::font12, StopKind::error,
       "card.bin: the image holds 1000 bytes, but font type 12 needs 258132 bytes of glyph records"},
      {"a table without a pair", std::string(256 * 1024, '\0'),
       [](CardKit& kit) { kit.shift_jis_table = {"cp932.txt", "# nothing\n"}; }, FontType::font12, StopKind::fatal,
       "cp932.txt: no line holds a pair of codes like 0x889F<TAB>0x4E9C (a Shift_JIS code, blanks or a tab, its "
       "Unicode code point); use a code page 932 to Unicode table"},
      {"an ANK glyph outside the cell", std::string(256 * 1024, '\0'),
       [](CardKit& kit) {
         kit.ank_font_8x16 = {"ank8x16.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 9 16 0 -2\nBITMAP\nFF80\nENDCHAR\n"};
       },
       FontType::font16, StopKind::fatal,
       "ank8x16.bdf:3: the glyph with ENCODING 65 does not fit the 8x16 ANK cell: its BBX x offset 0 and width 9 "
       "reach past the cell width of 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CardKit kit = sample_kit();
    if (c.break_kit) c.break_kit(kit);
    const Stop stop = testing::stop_of([&] { card_fonts("card.bin", c.card, kit, {c.type}, made_at()); });
    EXPECT_EQ(stop.kind, c.kind);
    EXPECT_TRUE(stop.text.starts_with(c.text)) << stop.text;
  }
  const Stop survey = testing::stop_of([&] { survey_card("card.bin", cases[0].card); });
  EXPECT_EQ(survey.kind, StopKind::error);
  EXPECT_EQ(survey.text, too_large);
}

// Built at once, the types give the fonts one after another gives, byte for
// byte, and the first type's Stop in type order: here the 16-dot types'
// ANK font is broken, so the second type (16) stops the run, not 16k12.
TEST(CardFonts, TypesBuiltAtOnceGiveWhatOneAfterAnotherGives) {
  const std::string card = read_file(sample_file("system_card.pce"));
  const std::vector<CardFontSet> serial = card_fonts("card.pce", card, sample_kit(), all_types, made_at(), 1);
  const std::vector<CardFontSet> at_once = card_fonts("card.pce", card, sample_kit(), all_types, made_at(), 4);
  ASSERT_EQ(at_once.size(), serial.size());
  for (std::size_t type = 0; type < serial.size(); ++type) {
    EXPECT_EQ(at_once[type].type, serial[type].type);
    EXPECT_EQ(at_once[type].lines, serial[type].lines);
    ASSERT_EQ(at_once[type].files.size(), serial[type].files.size());
    for (std::size_t file = 0; file < serial[type].files.size(); ++file) {
      EXPECT_EQ(at_once[type].files[file].name, serial[type].files[file].name);
      EXPECT_TRUE(at_once[type].files[file].bytes == serial[type].files[file].bytes) << serial[type].files[file].name;
    }
  }
  CardKit kit = sample_kit();
  kit.ank_font_8x16 = {"ank8x16.bdf", "STARTFONT 2.1\nSTARTCHAR A\nENCODING 65\nBBX 9 16 0 -2\nBITMAP\nFF80\nENDCHAR\n"};
  const Stop one_by_one = testing::stop_of([&] { card_fonts("card.pce", card, kit, all_types, made_at(), 1); });
  const Stop together = testing::stop_of([&] { card_fonts("card.pce", card, kit, all_types, made_at(), 4); });
  EXPECT_EQ(together.kind, one_by_one.kind);
  EXPECT_EQ(together.text, one_by_one.text);
  EXPECT_TRUE(together.text.starts_with("ank8x16.bdf:3:")) << together.text;
}

// An interrupt that has come when the fonts are asked for stops them with
// the interrupted stop, whichever the type and the signal; without a watch
// (the web page's), the same card gives its fonts.
TEST(CardFonts, AnInterruptStopsTheFonts_NeedsPosixSignals) {
  if (testing::on_windows) GTEST_SKIP() << "POSIX signals; tests/windows has the Windows cases";
#ifndef _WIN32
  const std::string card = read_file(sample_file("system_card.pce"));
  const CardKit kit = sample_kit();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const FontTypeRow& row : font_types) {
      SCOPED_TRACE(std::string(strsignal(signal)) + ", font type " + std::string(row.option_value));
      const InterruptWatch watch;
      ::raise(signal);  // blocked by the watch: pending until a checkpoint sees it
      const Stop stop = testing::stop_of([&] { card_fonts("card.pce", card, kit, {row.size}, made_at(), 1, &watch); });
      EXPECT_EQ(stop.kind, StopKind::interrupted);
      EXPECT_EQ(stop.text, "interrupted; outputs this run had not completed are as they were");
    }
  }
  {
    // The types built at once: each thread's checkpoints see it too.
    const InterruptWatch watch;
    ::raise(SIGINT);
    const Stop stop = testing::stop_of([&] { card_fonts("card.pce", card, kit, all_types, made_at(), 4, &watch); });
    EXPECT_EQ(stop.kind, StopKind::interrupted);
  }
  EXPECT_EQ(card_fonts("card.pce", card, kit, {FontType::font12}, made_at()).size(), 1u);
#endif
}

}  // namespace
}  // namespace dotkiln
