#include "output/bdf_writer.hpp"

namespace dotkiln {

void out_bdf_header(const std::string&, BufferedWriter&) {}  // TODO
void out_bdf(std::int32_t, const GlyphPattern&, BufferedWriter&) {}  // TODO
void close_bdf(BufferedWriter& writer) {
  writer.write("ENDFONT\n");
  writer.close();
}

}  // namespace dotkiln
