# SPDX-FileCopyrightText: 2026 luokapo developers
# SPDX-License-Identifier: MIT
#
# Run by CPack on the staged files before it packs them: the game stripped as
# Debian's own tools strip a program (symbols, and the compiler's .comment
# and .note sections).
file(GLOB_RECURSE staged_programs "${CPACK_TEMPORARY_DIRECTORY}/usr/games/*" "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS staged_programs)
    execute_process(
        COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded "${program}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${program}")
    endif()
endforeach()
