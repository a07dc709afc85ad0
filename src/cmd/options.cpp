#include "cmd/options.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cmd/quoted_text.hpp"
#include "mapping/font_type.hpp"
#include "mapping/run_files.hpp"

namespace dotkiln {

namespace {

// A switch row sets `flag` and leaves `text` null, a value row the reverse. The parser and the
// usage text choose the pointer by `is_switch` without a null test, so the three must agree.
struct OptionDef {
  const char* name;
  bool is_switch;
  const char* usage;
  std::string Options::*text;
  bool Options::*flag;
};

// In definition order; the usage summary sorts them by name.
const std::array<OptionDef, 6> option_defs = {{
    {"font_type", false, "font type ", &Options::font_type, nullptr},  // and the types' option values
    {"image", false, "image filename", &Options::image, nullptr},
    {"config", false, "config (json) filename ", &Options::config, nullptr},
    {"batch", true, "batch mode", nullptr, &Options::batch},
    {"ttf", false, "ttf filename (for batch mode only)", &Options::ttf, nullptr},
    {"verbose", true, "verbose mode", nullptr, &Options::verbose},
}};

const OptionDef* find_option(const std::string& name) {
  for (const OptionDef& def : option_defs) {
    if (name == def.name) return &def;
  }
  return nullptr;
}

// `result` changes only when the word is in one of the lists; "yes" or an empty value returns
// false.
bool parse_switch_value(const std::string& value, bool& result) {
  static const std::array<const char*, 6> on = {"1", "t", "T", "TRUE", "true", "True"};
  static const std::array<const char*, 6> off = {"0", "f", "F", "FALSE", "false", "False"};
  for (const char* v : on) {
    if (value == v) return result = true, true;
  }
  for (const char* v : off) {
    if (value == v) return result = false, true;
  }
  return false;
}

// The font types' option values as the usage names them: "12|12a8|16|16k12",
// sorted as the options are.
std::string font_type_choices() {
  std::vector<std::string_view> values;
  for (const FontTypeRow& row : font_types) values.push_back(row.option_value);
  std::sort(values.begin(), values.end());
  std::string text;
  for (const std::string_view value : values) {
    if (!text.empty()) text += '|';
    text += value;
  }
  return text;
}

}  // namespace

ParseResult parse_command_line(const std::vector<std::string>& args) {
  ParseResult result;
  auto fail = [&](std::string message) {
    result.outcome = ParseOutcome::error;
    result.message = std::move(message);
    return result;
  };
  // A word that is no option would be dropped without a word, and the run
  // would go on with defaults the user did not mean.
  auto stray = [&](const std::string& word) {
    std::string hint = "every value follows its option, as in -image FILE";
    if (word.size() > 1 && word[0] == '/' && (find_option(word.substr(1)) != nullptr))
      hint = "options begin with a dash: -" + word.substr(1);
    result.stray_word = word;
    return fail("not an option: " + quote_path(word) + " (" + hint + ")");
  };
  std::size_t i = 0;
  while (i < args.size()) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') return stray(arg);
    std::size_t dashes = 1;
    if (arg[1] == '-') {
      dashes = 2;
      if (arg.size() == 2) {  // "--" ends the options; nothing may follow
        if (i + 1 < args.size()) return stray(args[i + 1]);
        break;
      }
    }
    std::string name = arg.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') return fail("bad flag syntax: " + arg);
    ++i;
    bool has_value = false;
    std::string value;
    if (std::size_t eq = name.find('=', 1); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    }
    const OptionDef* def = find_option(name);
    if (def == nullptr) {
      if (name == "h" || name == "help") {
        result.outcome = ParseOutcome::help;
        return result;
      }
      return fail("flag provided but not defined: -" + name);
    }
    if (def->is_switch) {
      bool on = true;
      if (has_value && !parse_switch_value(value, on)) {
        return fail("invalid boolean value " + quote_text(value) + " for -" + name + ": parse error");
      }
      result.options.*(def->flag) = on;
    } else {
      if (!has_value) {
        if (i >= args.size()) return fail("flag needs an argument: -" + name);
        value = args[i++];
      }
      // "-image=" would go on to open a file with no name.
      for (const RunFileRow& row : run_file_rows) {
        if (value.empty() && row.record == "-" && row.name == def->name && row.need == FileNeed::always)
          return fail("-" + name + " is empty: give the path of " + std::string(row.words) + ", as in -" + name +
                      " FILE");
      }
      result.options.*(def->text) = value;
      if (def->text == &Options::font_type) result.options.font_type_given = true;
    }
  }
  return result;
}

std::string usage_summary(const std::string& program) {
  std::vector<const OptionDef*> sorted;
  for (const OptionDef& def : option_defs) sorted.push_back(&def);
  std::sort(sorted.begin(), sorted.end(),
            [](const OptionDef* a, const OptionDef* b) { return std::string(a->name) < std::string(b->name); });
  const Options defaults;
  std::string out = "Usage of " + program + ":\n";
  for (const OptionDef* def : sorted) {
    out += "  -";
    out += def->name;
    if (!def->is_switch) out += " string";
    out += "\n    \t";
    out += def->usage;
    if (def->text == &Options::font_type) out += font_type_choices();
    if (!def->is_switch) {
      const std::string& default_value = defaults.*(def->text);
      if (!default_value.empty()) out += " (default " + quote_text(default_value) + ")";
    }
    out += "\n";
  }
  return out;
}

}  // namespace dotkiln
