# Run when installing (cmake --install, cpack): writes the kit's configurations
# with the inputs named where they are installed now. The prefix is known only
# here: cpack installs under /usr while cmake --install uses /usr/local.
# The install code sets DOTKILN_KIT_BUILD_DIR, DOTKILN_KIT_CONFIGS and
# DOTKILN_KIT_DATADIR (share/dotkiln, or an absolute folder).
if(IS_ABSOLUTE "${DOTKILN_KIT_DATADIR}")
  set(DOTKILN_KIT_DIR "${DOTKILN_KIT_DATADIR}")
else()
  set(DOTKILN_KIT_DIR "${CMAKE_INSTALL_PREFIX}/${DOTKILN_KIT_DATADIR}")
endif()
# The folder goes into JSON strings as it is.
if(DOTKILN_KIT_DIR MATCHES "[\"\\\\]")
  message(FATAL_ERROR "cannot name the kit folder ${DOTKILN_KIT_DIR} in the configurations: it holds a quote or backslash")
endif()
foreach(config IN LISTS DOTKILN_KIT_CONFIGS)
  configure_file(${DOTKILN_KIT_BUILD_DIR}/${config} ${DOTKILN_KIT_BUILD_DIR}/installed/${config} @ONLY)
  file(INSTALL ${DOTKILN_KIT_BUILD_DIR}/installed/${config} DESTINATION "${DOTKILN_KIT_DIR}")
endforeach()
