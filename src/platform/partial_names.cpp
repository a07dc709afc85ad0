#include "platform/partial_names.hpp"

namespace dotkiln {

namespace {

constexpr std::string_view tag_start = ".dotkiln-";
constexpr std::string_view tag_end = ".partial";

}  // namespace

std::string partial_file_name(const std::string& name, const std::string& tag, const std::string& suffix,
                              std::size_t name_limit) {
  const std::string tail = std::string(tag_start) + tag + std::string(tag_end) + suffix;
  if (tail.size() >= name_limit) return {};
  std::size_t kept = std::min(name.size(), name_limit - tail.size());
  // Not inside a character: continuation bytes are 10xxxxxx.
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  if (kept == 0) return {};
  return name.substr(0, kept) + tail;
}

bool is_partial_file_of(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + tag_start.size() + partial_tag_size + tag_end.size()) return false;
  if (!entry.starts_with(name) || !entry.ends_with(tag_end)) return false;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(tag_start)) return false;
  const std::string_view tag = entry.substr(tag_start.size(), partial_tag_size);
  return tag.find_first_not_of(partial_tag_letters) == std::string_view::npos;
}

}  // namespace dotkiln
