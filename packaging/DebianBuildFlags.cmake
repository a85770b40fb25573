# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles and links everything with Debian's build flags, as a Debian package
# is built: dpkg-buildflags with every hardening feature on (_FORTIFY_SOURCE,
# the stack protector, read-only relocations bound at start, -z now).
# Included from the top folder before any target exists.
find_program(VORNEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VORNEL_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VORNEL_DEBIAN_PACKAGE needs dpkg-buildflags (Debian package dpkg-dev)")
endif()

# One flag set from dpkg-buildflags, run in the source folder so that its
# -ffile-prefix-map maps the sources to ".".
function(vornel_dpkg_buildflags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VORNEL_DPKG_BUILDFLAGS} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

vornel_dpkg_buildflags(CPPFLAGS vornel_cppflags)
vornel_dpkg_buildflags(CXXFLAGS vornel_cxxflags)
vornel_dpkg_buildflags(LDFLAGS vornel_ldflags)
# CMake has no CPPFLAGS of its own: the preprocessor's flags go with the compiler's.
string(APPEND CMAKE_CXX_FLAGS " ${vornel_cppflags} ${vornel_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${vornel_ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${vornel_ldflags}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${vornel_ldflags}")
message(STATUS "Debian build flags: ${vornel_cppflags} ${vornel_cxxflags} | ${vornel_ldflags}")
