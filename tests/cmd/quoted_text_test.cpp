#include <gtest/gtest.h>

#include "cmd/quoted_text.hpp"

namespace dotkiln {
namespace {

TEST(QuotedText, EscapesWhatIsNotPrintable) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"plain text 123", "\"plain text 123\""},
      {"say \"hi\" C:\\x", "\"say \\\"hi\\\" C:\\\\x\""},
      {"\a\b\f\n\r\t\v", "\"\\a\\b\\f\\n\\r\\t\\v\""},
      {std::string("\x00\x1b", 2), "\"\\x00\\x1b\""},
      {"\x7f", "\"\\u007f\""},
      {"かな漢字", "\"かな漢字\""},                        // letters stay, in UTF-8
      {"é€©", "\"é€©\""},                                 // letter, currency and other symbols
      {"a\u00a0b\u3000c", "\"a\\u00a0b\\u3000c\""},       // spaces other than U+0020
      {"\u200b\U000E0001", "\"\\u200b\\U000e0001\""},     // format characters
      {"\U0001F600", "\"\U0001F600\""},                   // a symbol beyond the BMP
      {"\xff\xc0\x80\xed\xa0\x80", "\"\\xff\\xc0\\x80\\xed\\xa0\\x80\""},  // invalid, overlong, surrogate
      {"\xe3\x81", "\"\\xe3\\x81\""},                     // cut-off sequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quote_text(c.text), c.quoted) << c.text;
  }
}

}  // namespace
}  // namespace dotkiln
