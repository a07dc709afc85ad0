# Writes OUTPUT, the C++ table of vertical_orientation.hpp, from INPUT,
# Unicode's VerticalOrientation.txt (Debian's unicode-data): every range
# marked Tr (turned in vertical text) or Tu (a vertical form, else upright),
# the Tu ones also saying whether their name is a small letter's.
#   cmake -DINPUT=VerticalOrientation.txt -DOUTPUT=file.cpp -P vertical_orientation_data.cmake
file(STRINGS "${INPUT}" lines REGEX "^[0-9A-F]+(\\.\\.[0-9A-F]+)? *; *T[ru] ")
if(NOT lines)
  message(FATAL_ERROR "${INPUT} has no range marked Tr or Tu: is it Unicode's VerticalOrientation.txt?")
endif()
set(rows "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+)(\\.\\.([0-9A-F]+))? *; *(T[ru]) *#(.*)$" matched "${line}")
  set(first "${CMAKE_MATCH_1}")
  set(last "${CMAKE_MATCH_3}")
  if(last STREQUAL "")
    set(last "${first}")
  endif()
  set(kind "turned")
  if(CMAKE_MATCH_4 STREQUAL "Tu")
    set(kind "vertical_form")
    if(CMAKE_MATCH_5 MATCHES " LETTER SMALL ")
      set(kind "small_letter")
    endif()
  endif()
  string(APPEND rows "    {0x${first}, 0x${last}, VerticalOrientation::${kind}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made at build time from ${INPUT}; do not edit.
#include \"fontbuilder/vertical_orientation.hpp\"

namespace dotkiln {

namespace {
constexpr VerticalOrientationRange ranges[] = {
${rows}};
}  // namespace

std::span<const VerticalOrientationRange> vertical_orientation_ranges() { return ranges; }

}  // namespace dotkiln
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
