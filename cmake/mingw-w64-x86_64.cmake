# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (posix thread
# model, so std::thread and friends work), linked statically so dotkiln.exe
# needs no DLL beside it. Libraries come only from the cross prefix that
# tools/install-windows-deps.sh fills; test programs run under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The program's entry point is wmain (UTF-16 arguments). MinGW links that only
# with -municode, which must not be set here for every program, because a
# plain main (gtest_main, the test programs) then fails to link. Set it on the
# target that has wmain:
#   target_compile_options(dotkiln PRIVATE -municode)
#   target_link_options(dotkiln PRIVATE -municode)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DOTKILN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DOTKILN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DOTKILN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DOTKILN_MINGW_TRIPLE}-windres)

# Static C, C++ and winpthread runtimes: only system DLLs stay imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The environment variable wins so that a prefix elsewhere can be used; it is
# read here (not from the cache) because try_compile projects see it too.
if(DEFINED ENV{DOTKILN_WINDOWS_DEPS})
  set(DOTKILN_WINDOWS_DEPS $ENV{DOTKILN_WINDOWS_DEPS})
else()
  get_filename_component(DOTKILN_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows-deps" ABSOLUTE)
endif()
set(DOTKILN_WINDOWS_PREFIX ${DOTKILN_WINDOWS_DEPS}/prefix)

# Headers, libraries and CMake packages only from the cross prefix and the
# compiler's own sysroot, never the host's /usr; build tools from the host.
set(CMAKE_FIND_ROOT_PATH ${DOTKILN_WINDOWS_PREFIX} /usr/${DOTKILN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files (utf8proc), not the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${DOTKILN_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# CTest and gtest_discover_tests start the test .exe files through this. A
# quiet Wine in the prefix the install script made; no Mono or Gecko prompts.
# Wine writes Windows file names to Linux in the locale's character set: a
# UTF-8 one, as a Windows file system takes any name, whatever the caller's.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env LC_ALL=C.UTF-8 WINEPREFIX=${DOTKILN_WINDOWS_DEPS}/wine WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= wine)
