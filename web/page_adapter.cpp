// The page's way into the core: survey_card and card_fonts behind plain C
// functions the page's script calls, each answer an object the script reads
// through the accessors below and then frees. Plain C rather than embind:
// embind's generated glue needs eval, which the page's Content-Security-Policy
// forbids.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "glyphs/card_identity.hpp"
#include "pipeline/card_fonts.hpp"
#include "pipeline/run_font_source.hpp"
#include "kit_files.hpp"
#include "mapping/font_type.hpp"
#include "platform/stop.hpp"

namespace {

// An answer: the stop's text when the core stopped; else its lines, its
// warnings and its files (a survey gives its findings as lines).
struct PageAnswer {
  std::string error;
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  std::vector<dotkiln::FontFile> files;
};

enum PageList { lines_list = 0, warnings_list = 1, files_list = 2 };

const std::vector<std::string>& text_list(const PageAnswer& answer, int list) {
  return list == warnings_list ? answer.warnings : answer.lines;
}

template <class Work>
PageAnswer* answer_of(Work&& work) {
  auto* answer = new PageAnswer;
  try {
    work(*answer);
  } catch (const dotkiln::Stop& stop) {
    *answer = PageAnswer{};
    answer->error = stop.text;
  } catch (const std::bad_alloc&) {
    *answer = PageAnswer{};
    answer->error = "the browser gave the page too little memory for this card";
  } catch (const std::exception& error) {
    *answer = PageAnswer{};
    answer->error = std::string("the page's converter failed: ") + error.what();
  }
  return answer;
}

}  // namespace

extern "C" {

// What the card shows before any font is made: its size, "1" when a copier
// header comes first (else "0"), and its version ("" when it has none); a
// file that is no card is refused here, before the user asks for fonts: the
// error, and as lines the fault's name and the size, for the page's words.
EMSCRIPTEN_KEEPALIVE PageAnswer* dotkiln_survey(const char* card_name, const char* card, std::size_t size) {
  return answer_of([&](PageAnswer& answer) {
    const std::string bytes(card, size);
    if (const std::string fault = dotkiln::card_fault(bytes); !fault.empty()) {
      try {
        dotkiln::require_system_card(card_name, bytes);
      } catch (const dotkiln::Stop& stop) {
        answer.error = stop.text;
      }
      answer.lines = {fault, std::to_string(size)};
      return;
    }
    const dotkiln::CardSurvey survey = dotkiln::survey_card(card_name, bytes);
    answer.lines = {std::to_string(survey.size), survey.copier_header ? "1" : "0", survey.version};
  });
}

// What the page shows of the core before a card: the font types' option
// values, in the order of their table, which numbers them for dotkiln_fonts,
// and then the fonts' date (seconds since 1970, as the command line dates
// them without SOURCE_DATE_EPOCH).
EMSCRIPTEN_KEEPALIVE PageAnswer* dotkiln_facts() {
  return answer_of([&](PageAnswer& answer) {
    for (const dotkiln::FontTypeRow& row : dotkiln::font_types) answer.lines.emplace_back(row.option_value);
    answer.lines.push_back(std::to_string(dotkiln::fixed_font_date));
  });
}

// The fonts of one type (its row in the font types' table), dated as the
// command line dates them without SOURCE_DATE_EPOCH.
EMSCRIPTEN_KEEPALIVE PageAnswer* dotkiln_fonts(const char* card_name, const char* card, std::size_t size, int type) {
  return answer_of([&](PageAnswer& answer) {
    if (type < 0 || static_cast<std::size_t>(type) >= dotkiln::font_types.size())
      dotkiln::fatal_stop("no font type numbered " + std::to_string(type));
    dotkiln::require_system_card(card_name, std::string(card, size));
    std::vector<dotkiln::CardFontSet> sets =
        dotkiln::card_fonts(card_name, std::string(card, size), dotkiln::page_kit(),
                            {static_cast<dotkiln::FontType>(type)}, dotkiln::fixed_font_date);
    answer.lines = std::move(sets.front().lines);
    answer.warnings = std::move(sets.front().warnings);
    answer.files = std::move(sets.front().files);
  });
}

EMSCRIPTEN_KEEPALIVE const char* dotkiln_error(const PageAnswer* answer) { return answer->error.c_str(); }

EMSCRIPTEN_KEEPALIVE int dotkiln_count(const PageAnswer* answer, int list) {
  return static_cast<int>(list == files_list ? answer->files.size() : text_list(*answer, list).size());
}

// A line, a warning, or a file's name.
EMSCRIPTEN_KEEPALIVE const char* dotkiln_text(const PageAnswer* answer, int list, int index) {
  if (list == files_list) return answer->files.at(index).name.c_str();
  return text_list(*answer, list).at(index).c_str();
}

EMSCRIPTEN_KEEPALIVE const char* dotkiln_file_data(const PageAnswer* answer, int index) {
  return answer->files.at(index).bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t dotkiln_file_size(const PageAnswer* answer, int index) {
  return answer->files.at(index).bytes.size();
}

EMSCRIPTEN_KEEPALIVE void dotkiln_free(PageAnswer* answer) { delete answer; }

}  // extern "C"
