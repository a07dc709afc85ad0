// Any bytes as an ANK BDF font, for each font type: glyphs are imported or
// the font is refused with a stop, never written outside the cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.hpp"
#include "glyphs/ank_import.hpp"
#include "glyphs/conversion.hpp"
#include "platform/buffered_writer.hpp"
#include "platform/stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string work = dotkiln::fuzz::work_dir();
  static const std::string font_path = work + "/ank.bdf";
  static const std::string bdf_path = work + "/out.bdf";
  if (size < 1) return 0;
  dotkiln::fuzz::write_bytes(font_path, data + 1, size - 1);

  dotkiln::Conversion conversion;
  conversion.font = dotkiln::font_types[data[0] % dotkiln::font_types.size()];
  conversion.ank_to_unicode = dotkiln::ank_code_map(conversion.font.ank_encoding);
  try {
    dotkiln::BufferedWriter writer(bdf_path);
    dotkiln::GlyphOutput output{writer, dotkiln::scalable_widths(conversion.font), work};
    dotkiln::write_ank_glyphs(dotkiln::import_ank_glyphs(conversion, font_path), output);
    writer.close();
  } catch (const dotkiln::Stop& stop) {
    if (stop.text.empty()) std::abort();
  }
  return 0;
}
