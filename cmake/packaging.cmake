# Installing and packaging: the program, its man page, the input kit and the
# README for someone with the installed program and a card, in the usual
# places (GNUInstallDirs), and a Debian package made with
#   cpack -G DEB   (in the build folder)
# The Windows build makes dotkiln-VERSION-windows-x64.zip instead.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/kit.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/web_page.cmake)

install(TARGETS dotkiln RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
  # dotkiln.exe, the kit with configurations for a run from the unzipped
  # folder, the README, LICENSE and the NOTICE (with the licences of the
  # libraries linked in) as Windows text files, and the web page. The target
  # builds only what the zip holds:
  #   cmake --build build-windows --target dotkiln_windows_zip
  set(DOTKILN_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/dotkiln-${PROJECT_VERSION}-windows-x64.zip)
  set(page_arguments)
  if(DOTKILN_WEB_PAGE)
    set(page_arguments --page ${DOTKILN_WEB_PAGE})
  endif()
  # The zip's dotkiln.exe without its symbols: a third smaller, the same program.
  set(stripped_exe ${PROJECT_BINARY_DIR}/zip/dotkiln.exe)
  add_custom_command(OUTPUT ${DOTKILN_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/zip
    COMMAND ${CMAKE_STRIP} -o ${stripped_exe} $<TARGET_FILE:dotkiln>
    COMMAND ${DOTKILN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/ship/make_windows_zip.py ${page_arguments} ${DOTKILN_WINDOWS_ZIP}
            ${stripped_exe} ${PROJECT_SOURCE_DIR}/docs/windows-README.txt ${PROJECT_SOURCE_DIR}/LICENSE
            ${DOTKILN_KIT_OUTPUTS}
    DEPENDS dotkiln ${DOTKILN_KIT_OUTPUTS} ${PROJECT_SOURCE_DIR}/docs/windows-README.txt
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/tools/ship/make_windows_zip.py ${DOTKILN_KIT_SOURCES}
            ${DOTKILN_WEB_PAGE}
    COMMENT "Making ${DOTKILN_WINDOWS_ZIP}"
    VERBATIM)
  add_custom_target(dotkiln_windows_zip ALL DEPENDS ${DOTKILN_WINDOWS_ZIP})
  if(DOTKILN_WEB_PAGE)
    add_dependencies(dotkiln_windows_zip dotkiln_web)
  endif()
  return()
endif()

install(FILES docs/package-README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
if(DOTKILN_WEB_PAGE)
  install(FILES ${DOTKILN_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/dotkiln/web)
endif()
# Debian's copyright file: dotkiln's licence and those of the files the
# package holds from elsewhere, read from their Debian packages at build time.
set(DOTKILN_COPYRIGHT ${PROJECT_BINARY_DIR}/copyright)
add_custom_command(OUTPUT ${DOTKILN_COPYRIGHT}
  COMMAND ${DOTKILN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/ship/make_debian_copyright.py ${DOTKILN_COPYRIGHT}
          ${PROJECT_SOURCE_DIR}/LICENSE
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/tools/ship/make_debian_copyright.py ${DOTKILN_KIT_SOURCES}
  COMMENT "Making the package's copyright file"
  VERBATIM)
add_custom_target(dotkiln_copyright ALL DEPENDS ${DOTKILN_COPYRIGHT})
install(FILES ${DOTKILN_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(TRANSFORM DOTKILN_KIT_INPUTS PREPEND ${DOTKILN_KIT_BUILD_DIR}/ OUTPUT_VARIABLE DOTKILN_KIT_INPUT_PATHS)
install(FILES ${DOTKILN_KIT_INPUT_PATHS} DESTINATION ${CMAKE_INSTALL_DATADIR}/dotkiln)
# For the user to copy into ~/.config/fontconfig/conf.d/: it names no card version.
install(FILES ${PROJECT_SOURCE_DIR}/share/69-pcengine-fonts.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/dotkiln)
install(CODE "
  set(DOTKILN_KIT_BUILD_DIR \"${DOTKILN_KIT_BUILD_DIR}\")
  set(DOTKILN_KIT_CONFIGS \"${DOTKILN_KIT_CONFIGS}\")
  set(DOTKILN_KIT_DATADIR \"${CMAKE_INSTALL_DATADIR}/dotkiln\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_kit_configs.cmake\")")

if(UNIX)
  # Debian installs man pages compressed; -n leaves the time out of the file.
  set(DOTKILN_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/dotkiln.1.gz)
  add_custom_command(OUTPUT ${DOTKILN_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/dotkiln.1 ${CMAKE_CURRENT_BINARY_DIR}/dotkiln.1
    COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/dotkiln.1
    DEPENDS ${PROJECT_SOURCE_DIR}/man/dotkiln.1
    VERBATIM)
  add_custom_target(dotkiln_man_page ALL DEPENDS ${DOTKILN_MAN_PAGE})
  install(FILES ${DOTKILN_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME dotkiln)
set(CPACK_PACKAGE_VENDOR "the dotkiln authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC Engine System Card kanji font to BDF and TrueType converter")
set(CPACK_PACKAGE_DESCRIPTION
  "dotkiln turns the kanji bitmap font of a PC Engine CD-ROM System Card ROM image into a BDF font, enlarged PBM tiles and a FontForge script, and in batch mode drives potrace, FontForge and ttx on to a finished TrueType font.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the dotkiln authors")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the program links, found by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Batch mode runs these; without them dotkiln still writes the BDF font, tiles and script.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "potrace, fontforge-nox | fontforge, fonttools")
include(CPack)
