# The input kit: everything a run needs but the card image (tools/ship/make_kit.py),
# made at build time from free sources (xfonts-shinonome, pcf2bdf, FontForge,
# Python's cp932 codec). The Windows build's configurations name the inputs
# by bare names, for a run from the unzipped folder; the others name them
# under the placeholder @DOTKILN_KIT_DIR@, which installing fills in (see
# cmake/install_kit_configs.cmake).
set(DOTKILN_PYTHON /usr/bin/python3)
set(DOTKILN_KIT_BUILD_DIR ${PROJECT_BINARY_DIR}/kit)
execute_process(COMMAND ${DOTKILN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/ship/make_kit.py --list
  OUTPUT_VARIABLE DOTKILN_KIT_FILES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" DOTKILN_KIT_FILES "${DOTKILN_KIT_FILES}")
# The font types, in the order of the program's table, which the Python
# tools read (the kit's configurations among them): for the checks run once a type.
execute_process(COMMAND ${DOTKILN_PYTHON} -m dotkiln_ship.font_types WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tools/ship
  OUTPUT_VARIABLE DOTKILN_FONT_TYPES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" DOTKILN_FONT_TYPES "${DOTKILN_FONT_TYPES}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/mapping/font_type.cpp)
set(DOTKILN_KIT_CONFIGS ${DOTKILN_KIT_FILES})
list(FILTER DOTKILN_KIT_CONFIGS INCLUDE REGEX "\\.json$")
set(DOTKILN_KIT_INPUTS ${DOTKILN_KIT_FILES})
list(FILTER DOTKILN_KIT_INPUTS EXCLUDE REGEX "\\.json$")
list(TRANSFORM DOTKILN_KIT_FILES PREPEND ${DOTKILN_KIT_BUILD_DIR}/ OUTPUT_VARIABLE DOTKILN_KIT_OUTPUTS)

if(WIN32)
  set(DOTKILN_KIT_ARGUMENTS --windows)
else()
  set(DOTKILN_KIT_ARGUMENTS --inputs-in @DOTKILN_KIT_DIR@)
endif()
file(GLOB DOTKILN_KIT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/ship/dotkiln_ship/*.py)
add_custom_command(OUTPUT ${DOTKILN_KIT_OUTPUTS}
  COMMAND ${DOTKILN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/ship/make_kit.py ${DOTKILN_KIT_BUILD_DIR} ${DOTKILN_KIT_ARGUMENTS}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/ship/make_kit.py ${DOTKILN_KIT_SOURCES}
  COMMENT "Making the input kit in ${DOTKILN_KIT_BUILD_DIR}"
  VERBATIM)
add_custom_target(dotkiln_kit ALL DEPENDS ${DOTKILN_KIT_OUTPUTS})
