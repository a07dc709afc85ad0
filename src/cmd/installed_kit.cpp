#include "cmd/installed_kit.hpp"

#include <vector>

#include "mapping/font_type.hpp"
#include "platform/failure.hpp"
#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/program_folder.hpp"

namespace dotkiln {

std::string kit_configuration_name(const FontTypeRow& font) {
  return "dotkiln" + std::string(font.option_value) + ".json";
}

// The build says where installing puts the kit, from the program's folder:
// share/dotkiln beside bin on Linux, the program's own folder on Windows.
// Only the running program's folder is certain: the install prefix of a
// package differs from the one the build was configured with.
static std::string installed_kit_folder(const std::string& program) {
  return path_join(program, DOTKILN_KIT_FROM_PROGRAM);
}

std::vector<std::string> input_kit_places() {
  const std::string program = program_folder();
  if (program.empty()) return {};
  // The build makes its kit in "kit" beside the program (cmake/kit.cmake).
  return {installed_kit_folder(program), path_join(program, "kit")};
}

std::string installed_kit_advice() {
  const std::string program = program_folder();
  if (program.empty()) return {};
  const std::string kit = installed_kit_folder(program);
  std::vector<std::string> configurations;
  for (const FontTypeRow& font : font_types) {
    const std::string name = kit_configuration_name(font);
    if (path_kind(path_join(kit, name)) == PathKind::regular) configurations.push_back(name);
  }
  if (configurations.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < configurations.size(); ++i) {
    if (i > 0) names += i + 1 == configurations.size() ? " and " : ", ";
    names += configurations[i];
  }
  // The Windows kit names its inputs by bare names, for a run in its folder.
  if (path_separator == '\\')
    return "the input kit's configurations lie beside dotkiln.exe in " + shown_path(kit) + ": " + names +
           ", one for each font type; in that folder, run one on your card image: dotkiln -config " +
           configurations.front() + " -image CARD";
  return "the input kit's configurations are in " + shown_path(kit) + ": " + names +
         ", one for each font type; run one on your card image: dotkiln -config " +
         shown_path(path_join(kit, configurations.front())) + " -image CARD";
}

}  // namespace dotkiln
