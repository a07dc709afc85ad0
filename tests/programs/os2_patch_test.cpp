#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "programs/os2_patch.hpp"
#include "platform/stop.hpp"
#include "support/test_support.hpp"

namespace dotkiln {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(AvgCharWidthValue, MatchesAsTheExpressionDoes) {
  const struct {
    std::string line;
    const char* value;  // nullptr: no match
  } cases[] = {
      {R"(    <xAvgCharWidth value="500"/>)", "500"},
      {R"(<xAvgCharWidth value="7" x="7"/>)", "7"},
      {R"(<xAvgCharWidth a="1" b value="42"/>)", "42"},
      // The greedy repetition takes the last value= that follows a blank.
      {R"(<xAvgCharWidth value="1" value="2" value="3"/>)", "3"},
      {R"(<xAvgCharWidth value="1" value="2" value="x"/>)", "2"},
      {R"(<xAvgCharWidth value="1"/> <other value="9"/>)", "9"},
      {R"(<xAvgCharWidth x value="1"/><y value="2">)", "2"},
      {R"(x<xAvgCharWidth value="12345678901234567890"/>)", "12345678901234567890"},
      // No blank after the name, no digits, other text than digits, or a
      // single blank where a piece needs a character before its blank.
      {R"(<xAvgCharWidth/>)", nullptr},
      {R"(<xAvgCharWidthvalue="5"/>)", nullptr},
      {R"(<xAvgCharWidth value=""/>)", nullptr},
      {R"(<xAvgCharWidth value="5a"/>)", nullptr},
      {R"(<xAvgCharWidth value='5'/>)", nullptr},
      {R"(<xAvgCharWidth value="5)", nullptr},
      {R"(<xAvgCharWidth  value="5"/>)", nullptr},
      {R"(<xAvgCharWidth xvalue="5"/>)", nullptr},
      {R"(<xavgcharwidth value="5"/>)", nullptr},
      {R"(<usWeightClass value="400"/>)", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::optional<std::string_view> value = avg_char_width_value(c.line);
    if (c.value == nullptr) {
      EXPECT_FALSE(value) << c.line;
    } else {
      ASSERT_TRUE(value) << c.line;
      EXPECT_EQ(*value, c.value) << c.line;
    }
  }
}

// Lines built from the pieces the expression cares about, compared with a
// backtracking engine that follows the same leftmost, greedy rules. About
// four lines in ten match, with values from all over the line.
TEST(AvgCharWidthValue, AgreesWithABacktrackingEngine) {
  const std::regex reference(R"re(<xAvgCharWidth (.+ )*value="(\d+)")re");
  const std::string head = "<xAvgCharWidth ";
  const std::vector<std::string> before = {head, " ", "a", "<"};
  const std::vector<std::string> after = {" ",          "  ",        "value=\"",  "\"",       "1",   "23",
                                          "a",          head,        " value=\"1\"", "value=\"23\"", " value=\"", "\" "};
  std::mt19937 random(12345);
  int matches = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    for (int i = static_cast<int>(random() % 3); i > 0; --i) line += before[random() % before.size()];
    if (random() % 10 != 0) line += head;
    for (int i = static_cast<int>(random() % 12); i > 0; --i) line += after[random() % after.size()];
    std::smatch match;
    const bool found = std::regex_search(line, match, reference);
    std::optional<std::string_view> value = avg_char_width_value(line);
    ASSERT_EQ(value.has_value(), found) << line;
    if (found) {
      ASSERT_EQ(*value, match[2].str()) << line;
      ++matches;
    }
  }
  EXPECT_GT(matches, 5000);  // the comparison covered matching lines, not only misses
}

TEST(AvgCharWidthValue, LongLineWithManyBlanksIsQuick) {
  std::string line = "<xAvgCharWidth ";
  for (int i = 0; i < 30000; ++i) line += "a ";
  EXPECT_FALSE(avg_char_width_value(line));
  line += R"(value="8"/>)";
  EXPECT_EQ(avg_char_width_value(line).value_or(""), "8");
}

// Only the value attribute of the element changes, however often its digits
// stand elsewhere on the line.
TEST(WithAverageWidth, ChangesTheValueAttributeOnly) {
  const char* lines[][2] = {
      {R"(<xAvgCharWidth value="7" x="7"/>)", R"(<xAvgCharWidth value="1024" x="7"/>)"},
      {R"(<!-- 500 --> <xAvgCharWidth value="500"/>)", R"(<!-- 500 --> <xAvgCharWidth value="1024"/>)"},
      {R"(<xAvgCharWidth a="1" value="111"/>)", R"(<xAvgCharWidth a="1" value="1024"/>)"},
  };
  for (const auto& [line, patched] : lines) {
    const std::string text = line;
    const std::optional<std::string_view> value = avg_char_width_value(text);
    ASSERT_TRUE(value) << line;
    EXPECT_EQ(with_average_width(text, *value, "1024"), patched);
  }
}

class EditTtxXml : public ::testing::Test {
 protected:
  TempDir dir;
  std::string in = dir.file("os2.ttx");
  std::string out = dir.file("os2-edited.ttx");
  std::size_t limit = 1u << 20;
};

TEST_F(EditTtxXml, PatchesTheWidthAndCopiesTheRest) {
  write_file(in,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
             "<ttFont sfntVersion=\"\\x00\\x01\\x00\\x00\" ttLibVersion=\"4.38\">\r\n"
             "  <OS_2>\r\n"
             "    <version value=\"4\"/>\r\n"
             "    <xAvgCharWidth value=\"500\"/>\r\n"
             "    <usWeightClass value=\"500\"/>\r\n"
             "\r\n"
             "  </OS_2>\r\n"
             "</ttFont>");
  ::testing::internal::CaptureStdout();
  patch_average_width(in, limit, out, false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(read_file(out),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ttFont sfntVersion=\"\\x00\\x01\\x00\\x00\" ttLibVersion=\"4.38\">\n"
            "  <OS_2>\n"
            "    <version value=\"4\"/>\n"
            "    <xAvgCharWidth value=\"1024\"/>\n"
            "    <usWeightClass value=\"500\"/>\n"
            "\n"
            "  </OS_2>\n"
            "</ttFont>\n");
}

TEST_F(EditTtxXml, VerboseShowsTheOldValue) {
  write_file(in, "    <xAvgCharWidth value=\"500\"/>\n");
  ::testing::internal::CaptureStdout();
  patch_average_width(in, limit, out, true);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "xAvgCharWidth value 500\n");
  EXPECT_EQ(read_file(out), "    <xAvgCharWidth value=\"1024\"/>\n");
}

TEST_F(EditTtxXml, DumpWithoutMatchIsCopiedAndAnOldOutputReplaced) {
  write_file(out, std::string(9000, 'x'));
  write_file(in, "a\n\nb\r\n");
  patch_average_width(in, limit, out, false);
  EXPECT_EQ(read_file(out), "a\n\nb\n");
  write_file(in, "");
  patch_average_width(in, limit, out, false);
  EXPECT_EQ(read_file(out), "");
}

TEST_F(EditTtxXml, LongLinesStayWhole) {
  const std::string long_line = std::string(70000, 'y') + " <xAvgCharWidth value=\"9\"/>";
  write_file(in, long_line + "\nz");
  patch_average_width(in, limit, out, false);
  EXPECT_EQ(read_file(out), std::string(70000, 'y') + " <xAvgCharWidth value=\"1024\"/>\nz\n");
}

TEST_F(EditTtxXml, MissingDumpIsAFatalStopAndCreatesNothing) {
  Stop stop = testing::stop_of([&] { patch_average_width(in, limit, out, false); });
  EXPECT_EQ(stop.kind, StopKind::fatal);
  EXPECT_NE(stop.text.find(in), std::string::npos) << stop.text;
  EXPECT_FALSE(testing::file_exists(out));
}

TEST_F(EditTtxXml, PatchedDumpThatCannotBeCreatedIsAFatalStop) {
  write_file(in, "x\n");
  const std::string nowhere = dir.file("missing/out.ttx");
  Stop stop = testing::stop_of([&] { patch_average_width(in, limit, nowhere, false); });
  EXPECT_EQ(stop.kind, StopKind::fatal);
  EXPECT_NE(stop.text.find(nowhere), std::string::npos) << stop.text;
}

TEST_F(EditTtxXml, WriteErrorIsAFatalStop_NeedsMknod) {
  const std::string full = dir.file("full");
  if (!testing::make_full_device(full)) GTEST_SKIP() << "making a full device node needs root on Linux";
  write_file(in, "<xAvgCharWidth value=\"5\"/>\n");
  Stop stop = testing::stop_of([&] { patch_average_width(in, limit, full, false); });
  EXPECT_EQ(stop.kind, StopKind::fatal);
  EXPECT_NE(stop.text.find(full), std::string::npos) << stop.text;
}

}  // namespace
}  // namespace dotkiln
