// Any bytes as an ANK BDF font, for each font type: glyphs are imported or
// the font is refused with a stop, never written outside the cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cmd/run_params.hpp"
#include "cmd/stop.hpp"
#include "fuzz_files.hpp"
#include "glyphs/ank_import.hpp"
#include "mapping/code_maps.hpp"
#include "platform/buffered_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string work = dotkiln::fuzz::work_dir();
  static const std::string font_path = work + "/ank.bdf";
  if (size < 1) return 0;
  dotkiln::fuzz::write_bytes(font_path, data + 1, size - 1);

  static constexpr struct {
    dotkiln::FontSize size;
    int height, width;
  } types[] = {
      {dotkiln::font12, 12, 6}, {dotkiln::font16, 16, 8}, {dotkiln::font12a8, 12, 8}, {dotkiln::font16k12, 12, 8}};
  const auto& type = types[data[0] % 4];
  dotkiln::font_type = type.size;
  dotkiln::font_height = type.height;
  dotkiln::font_width_ank = type.width;
  dotkiln::pbm_dir = work;
  dotkiln::init_ank_mapping();
  try {
    auto writer = dotkiln::create_buffered_output("/dev/null");
    dotkiln::out_afont(font_path, *writer);
    writer->close();
  } catch (const dotkiln::Stop& stop) {
    if (stop.text.empty()) std::abort();
  }
  return 0;
}
