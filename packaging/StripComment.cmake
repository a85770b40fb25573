# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files before it makes the package: removes the
# compiler's .comment section (and .note, as Debian's dh_strip does) from the
# programs and vornel-ladder's plot module, which CPACK_STRIP_FILES leaves in.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
file(GLOB_RECURSE modules "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/*.so")
list(APPEND programs ${modules})
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_VORNEL_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
