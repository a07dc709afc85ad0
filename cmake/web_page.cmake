# The web page (web/): dotkiln's core in WebAssembly in one HTML file,
# <build>/web/dotkiln.html, built by Debian's emscripten as a project of its
# own (the dotkiln_web target) when emcmake and the WebAssembly builds of
# brotli and woff2 (tools/install-web-deps.sh) are there. Sets
# DOTKILN_WEB_PAGE to the page, or leaves it empty and says in
# DOTKILN_WEB_MISSING why it is not built.
set(DOTKILN_WEB_DEPS ${PROJECT_SOURCE_DIR}/build-web-deps/prefix CACHE PATH
  "The prefix tools/install-web-deps.sh builds brotli and woff2 for WebAssembly into")
set(DOTKILN_PREBUILT_WEB_PAGE "" CACHE FILEPATH
  "A dotkiln.html built already (the Linux build's, for the Windows zip), taken as it is")
if(DOTKILN_PREBUILT_WEB_PAGE)
  # The page holds no code of the platform it was built on: one build serves both.
  set(DOTKILN_WEB_PAGE ${DOTKILN_PREBUILT_WEB_PAGE})
  set(DOTKILN_WEB_MISSING "")
  add_custom_target(dotkiln_web)
  return()
endif()
find_program(DOTKILN_EMCMAKE emcmake)
set(DOTKILN_WEB_PAGE "")
if(DOTKILN_SANITIZE)
  set(DOTKILN_WEB_MISSING "the sanitizer build leaves the page to the plain build")
elseif(NOT DOTKILN_EMCMAKE)
  set(DOTKILN_WEB_MISSING "emscripten's emcmake is not installed (tools/install-deps.sh installs it)")
elseif(NOT EXISTS ${DOTKILN_WEB_DEPS}/lib/pkgconfig/libwoff2enc.pc)
  set(DOTKILN_WEB_MISSING "no WebAssembly build of woff2 in ${DOTKILN_WEB_DEPS} (tools/install-web-deps.sh builds it)")
else()
  set(DOTKILN_WEB_MISSING "")
endif()
if(DOTKILN_WEB_MISSING)
  message(STATUS "The web page is not built: ${DOTKILN_WEB_MISSING}")
  return()
endif()

# What the page bundles, with their notices, shown on the page.
set(notices)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND notices "dotkiln=${PROJECT_SOURCE_DIR}/LICENSE")
endif()
list(APPEND notices
  "The input kit's files=${DOTKILN_KIT_BUILD_DIR}/NOTICE"
  "woff2=${DOTKILN_WEB_DEPS}/share/licenses/woff2.LICENSE"
  "brotli=${DOTKILN_WEB_DEPS}/share/licenses/brotli.LICENSE"
  "emscripten's runtime, with libc++, libc++abi and musl (Debian's copyright file)=/usr/share/doc/emscripten/copyright")
string(REPLACE ";" "|" notices "${notices}")

# Debian's emscripten finds its JavaScript modules only through Debian's
# Node.js; for another Node.js first on the PATH, NODE_PATH shows the way.
set(web_environment ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# Under make, the page's build shares the build's jobs.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(web_build ${web_environment} $(MAKE))
else()
  set(web_build ${web_environment} ${CMAKE_COMMAND} --build <BINARY_DIR>)
endif()
include(ExternalProject)
ExternalProject_Add(dotkiln_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/web
  BINARY_DIR ${PROJECT_BINARY_DIR}/web
  LIST_SEPARATOR |
  CONFIGURE_COMMAND ${web_environment} ${DOTKILN_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}" -DDOTKILN_KIT_DIR=${DOTKILN_KIT_BUILD_DIR}
    -DDOTKILN_WEB_DEPS=${DOTKILN_WEB_DEPS} -DDOTKILN_NOTICES=${notices}
  BUILD_COMMAND ${web_build}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${PROJECT_BINARY_DIR}/web/dotkiln.html
  DEPENDS dotkiln_kit)
set(DOTKILN_WEB_PAGE ${PROJECT_BINARY_DIR}/web/dotkiln.html)
