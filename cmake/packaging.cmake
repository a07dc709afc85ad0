# Installing and packaging: the program, its man page and the README in the
# usual places (GNUInstallDirs), and a Debian package made with
#   cpack -G DEB   (in the build folder)
include(GNUInstallDirs)

install(TARGETS dotkiln RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
