# Run by CPack on the installed tree (PREFIX /usr) before it is packed: what
# Debian's policy asks beyond the plain install.
# - The programs in /usr/games (they find the content from there as from
#   /usr/bin).
# - The face a link to the system's copy of the same IPAGothic
#   (fonts-ipafont-gothic, a dependency), not a second copy.
# - The copyright and changelog in the package's doc folder.
# - Lintian told that the maps and scripts are Shift-JIS on purpose: the
#   game reads them as such.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${usr}/bin/tollavine")
  message(FATAL_ERROR "no ${usr}/bin/tollavine: was the install prefix /usr?")
endif()
file(RENAME "${usr}/bin" "${usr}/games")

set(font "${usr}/share/tollavine/bin/font/ipag.ttf")
file(REMOVE "${font}")
file(CREATE_LINK ../../../fonts/opentype/ipafont-gothic/ipag.ttf "${font}" SYMBOLIC)

set(doc "${usr}/share/doc/tollavine")
file(COPY_FILE "${CPACK_TOLLAVINE_PACKAGE_FILES}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_TOLLAVINE_PACKAGE_FILES}/changelog" "${doc}/changelog")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress ${doc}/changelog")
endif()

file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
file(COPY_FILE "${CPACK_TOLLAVINE_PACKAGE_FILES}/lintian-overrides"
  "${usr}/share/lintian/overrides/tollavine")
