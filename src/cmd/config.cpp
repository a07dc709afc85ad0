#include "cmd/config.hpp"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utf8proc.h>
#include <vector>

#include "cmd/quoted_text.hpp"
#include "mapping/run_files.hpp"
#include "platform/console.hpp"
#include "platform/file_io.hpp"
#include "platform/hex_digits.hpp"
#include "platform/stop.hpp"

namespace dotkiln {

namespace {

std::string case_folded(const std::string& text) {
  utf8proc_uint8_t* folded = nullptr;
  utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()), 0, &folded,
                                    static_cast<utf8proc_option_t>(UTF8PROC_NULLTERM | UTF8PROC_STABLE |
                                                                   UTF8PROC_CASEFOLD));
  if (length < 0) return text;
  std::string result(reinterpret_cast<char*>(folded), static_cast<std::size_t>(length));
  std::free(folded);
  return result;
}

// "line L, column C" of the byte at `offset`, both counted from 1.
std::string position_text(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

// A key of a record: either a text field or a nested record.
struct Field {
  std::string_view key;
  std::string* text = nullptr;
  const std::vector<Field>* record = nullptr;
};

const Field* match_field(const std::vector<Field>& fields, const std::string& key) {
  for (const Field& field : fields) {
    if (key == field.key) return &field;
  }
  std::string folded = case_folded(key);
  for (const Field& field : fields) {
    if (folded == case_folded(std::string(field.key))) return &field;
  }
  return nullptr;
}

// The edits (insert, remove or change one letter) between two texts. No
// library the program uses has one; keys are short.
std::size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A key the configuration knows: "pbmDir", "batch"."woff2", or a record, "data".
struct KnownKey {
  std::string_view record;
  std::string_view name;
  std::string text;  // as messages name it
};

// Longer keys are not compared whole: no known key is near one that long.
constexpr std::size_t compared_key_length = 64;

// Walks the JSON events in document order, so that when two keys land on one
// field the later one wins, as the keys stand in the file.
class ConfigReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  ConfigReader(Configuration& setting, const std::string& text, const std::string& filename, std::string& error,
               std::vector<std::string>& warnings)
      : text_(text), filename_(filename), error_(error), warnings_(warnings) {
    // The keys and the fields they fill come from the table of the run's files.
    for (const RunFileRow& row : run_file_rows) {
      if (row.field == nullptr) continue;
      std::vector<Field>& fields =
          row.record == "data" ? data_fields_ : row.record == "batch" ? batch_fields_ : top_fields_;
      fields.push_back({row.name, row.field(setting)});
      known_keys_.push_back({row.record, row.name, key_text(row)});
    }
    top_fields_.push_back({"data", nullptr, &data_fields_});
    top_fields_.push_back({"batch", nullptr, &batch_fields_});
    known_keys_.push_back({"", "data", "\"data\""});
    known_keys_.push_back({"", "batch", "\"batch\""});
  }

  bool null() override {
    if (skip_depth_ == 0 && frames_.empty()) return top_level_error("null");
    pending_ = nullptr;  // null leaves the field as it is
    return true;
  }
  bool boolean(bool) override { return scalar(nullptr, "a boolean"); }
  bool number_integer(number_integer_t) override { return scalar(nullptr, "a number"); }
  bool number_unsigned(number_unsigned_t) override { return scalar(nullptr, "a number"); }
  bool number_float(number_float_t, const string_t&) override { return scalar(nullptr, "a number"); }
  bool string(string_t& value) override { return scalar(&value, "a string"); }
  bool binary(binary_t&) override { return scalar(nullptr, "binary data"); }

  bool start_object(std::size_t) override {
    if (skip_depth_ > 0) return ++skip_depth_, true;
    if (frames_.empty()) {
      if (started_) return true;
      started_ = true;
      frames_.push_back(&top_fields_);
      return true;
    }
    const Field* target = take_target();
    if (target == nullptr) return skip_depth_ = 1, true;
    if (target->record == nullptr) return type_error(*target, "an object");
    frames_.push_back(target->record);
    path_.push_back(pending_key_);
    return true;
  }

  bool end_object() override {
    if (skip_depth_ > 0) return --skip_depth_, true;
    frames_.pop_back();
    if (!path_.empty()) path_.pop_back();
    return true;
  }

  bool start_array(std::size_t) override {
    if (skip_depth_ > 0) return ++skip_depth_, true;
    if (frames_.empty()) return top_level_error("an array");
    const Field* target = take_target();
    if (target == nullptr) return skip_depth_ = 1, true;
    return type_error(*target, "an array");
  }

  bool end_array() override {
    --skip_depth_;
    return true;
  }

  bool key(string_t& value) override {
    if (skip_depth_ > 0) return true;
    pending_ = match_field(*frames_.back(), value);
    pending_key_ = value;
    if (pending_ == nullptr) warn_unknown_key();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& exception) override {
    std::string what = exception.what();
    // Keep the library's reason, not its tag and position: it counts a line
    // feed that ends a string cut short as the start of the next line.
    if (what.starts_with('[')) {
      if (const std::size_t tag_end = what.find("] "); tag_end != std::string::npos) what.erase(0, tag_end + 2);
    }
    if (what.starts_with("parse error")) {
      if (const std::size_t reason = what.find(": "); reason != std::string::npos) what.erase(0, reason + 2);
    }
    const std::size_t mistake = position > 0 ? std::min(position - 1, text_.size()) : 0;
    error_ = filename_ + ": invalid JSON: parse error at " + position_text(text_, mistake) + ": " + what;
    // "C:\path" in JSON: a single backslash begins an escape.
    if (what.find("forbidden character after backslash") != std::string::npos)
      error_ += "; a backslash in JSON begins an escape: write each one in a path as \\\\, or use /";
    return false;
  }

 private:
  const Field* take_target() {
    const Field* target = pending_;
    pending_ = nullptr;
    return target;
  }

  bool scalar(const std::string* text, const char* type) {
    if (skip_depth_ > 0) return true;
    if (frames_.empty()) return top_level_error(type);
    const Field* target = take_target();
    if (target == nullptr) return true;
    if (target->text == nullptr || text == nullptr) return type_error(*target, type);
    // A path or argument ends at a NUL byte: the run would use a different one than the file names.
    if (text->find('\0') != std::string::npos) {
      error_ = filename_ + ": the value of " + key_path() + " holds a NUL character (\\u0000)";
      return false;
    }
    *target->text = *text;
    return true;
  }

  // A misspelt key would leave its setting unset without a word.
  void warn_unknown_key() {
    std::string where;
    for (const std::string& p : path_) where += "\"" + p + "\".";
    const std::string record = path_.empty() ? std::string() : case_folded(path_.back());
    std::string shown = pending_key_.substr(0, compared_key_length);
    if (shown.size() < pending_key_.size()) shown += "...";
    const std::string folded = case_folded(shown);
    const KnownKey* nearest = nullptr;
    std::size_t nearest_distance = 0;
    for (const KnownKey& known : known_keys_) {
      std::size_t distance = edit_distance(folded, case_folded(std::string(known.name)));
      // Of two as near, the one in the record the key stands in.
      distance = distance * 2 + (known.record == record ? 0 : 1);
      if (nearest == nullptr || distance < nearest_distance) nearest = &known, nearest_distance = distance;
    }
    std::string warning = filename_ + ": unknown key " + where + quote_text(shown) + " is left out";
    if (nearest != nullptr) warning += "; did you mean " + nearest->text + "?";
    for (const std::string& earlier : warnings_) {
      if (earlier == warning) return;
    }
    warnings_.push_back(std::move(warning));
  }

  bool top_level_error(const char* type) {
    error_ = filename_ + ": the configuration must be a JSON object, not " + type;
    return false;
  }

  // The key being read, with the keys of its enclosing records: "data"."cp932Table".
  std::string key_path() const {
    std::string where;
    for (const std::string& p : path_) where += "\"" + p + "\".";
    return where + "\"" + pending_key_ + "\"";
  }

  bool type_error(const Field& target, const char* type) {
    error_ = filename_ + ": the value of " + key_path() + " must be " +
             (target.record != nullptr ? "an object" : "a string") + " or null, not " + type;
    return false;
  }

  const std::string& text_;
  const std::string& filename_;
  std::string& error_;
  std::vector<std::string>& warnings_;
  std::vector<KnownKey> known_keys_;
  std::vector<Field> data_fields_, batch_fields_, top_fields_;
  std::vector<const std::vector<Field>*> frames_;
  std::vector<std::string> path_;  // keys of the open nested records, for error texts
  const Field* pending_ = nullptr;
  std::string pending_key_;
  int skip_depth_ = 0;
  bool started_ = false;
};

std::size_t first_invalid_utf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t offset = 0;
  while (offset < text.size()) {
    utf8proc_int32_t code_point = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + offset, static_cast<utf8proc_ssize_t>(text.size() - offset), &code_point);
    if (length <= 0) return offset;
    offset += static_cast<std::size_t>(length);
  }
  return std::string::npos;
}

std::string hex_byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return {hex_digit(value >> 4, HexCase::upper), hex_digit(value, HexCase::upper)};
}

}  // namespace

bool decode_config(const std::string& text, const std::string& filename, Configuration& setting, std::string& error,
                   std::vector<std::string>& warnings) {
  // Windows editors offer UTF-16 ("Unicode"); say so rather than report its
  // first byte. Without a byte-order mark it shows as NUL bytes between the
  // ASCII characters.
  const bool utf16_mark = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
  const bool utf16_plain = text.size() >= 2 && (text[0] == '\0' || text[1] == '\0');
  if (utf16_mark || utf16_plain) {
    error = filename + ": invalid JSON: the file is in UTF-16; save it as UTF-8";
    return false;
  }
  // The parser would take a NUL byte for the end of the text and accept what came before.
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    error = filename + ": invalid JSON: a NUL byte at " + position_text(text, nul) + "; JSON text never holds one";
    return false;
  }
  if (const std::size_t bad = first_invalid_utf8(text); bad != std::string::npos) {
    error = filename + ": invalid JSON: the byte 0x" + hex_byte(text[bad]) + " at " + position_text(text, bad) +
            " is not UTF-8 (a file in Shift_JIS or another code page?); save it as UTF-8";
    return false;
  }
  Configuration decoded;
  std::vector<std::string> found;
  ConfigReader reader(decoded, text, filename, error, found);
  if (!nlohmann::json::sax_parse(text, &reader)) return false;
  setting = std::move(decoded);
  warnings = std::move(found);
  return true;
}

Configuration load_config(const std::string& config_filename) {
  const std::string text = stop_on_failure(
      StopKind::fatal, [&] { return read_whole_file(config_filename, run_file_row(FileKey::config).read_limit); });
  Configuration setting;
  std::string error;
  std::vector<std::string> warnings;
  if (!decode_config(text, shown_path(config_filename), setting, error, warnings)) fatal_stop(error);
  for (const std::string& warning : warnings) error_write("warning: " + warning + "\n");
  return setting;
}

}  // namespace dotkiln
