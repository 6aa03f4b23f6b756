# The Debian package: `cpack -G DEB` in the build folder writes
# tollavine_VERSION_ARCH.deb, the game installed under /usr. Its library
# dependencies come from dpkg-shlibdeps; the face from fonts-ipafont-gothic
# (see prebuild.cmake).
set(TOLLAVINE_MAINTAINER "The Tollavine developers <tollavine@example.org>" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tollavine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TOLLAVINE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swim through a flooded cave on one breath at a time")
# The long description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tollavine is a single-player 2D game. You steer a swimmer, seen from the
side, through a flooded cave system of linked maps. Every stroke and every
breath bubble costs oxygen, and her lamp runs down; creatures can refill
them, carry her elsewhere or start an illustrated scene, unlocked in a
gallery. In Japanese and English; keyboard, mouse or game pad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prebuild.cmake)
# Read by prebuild.cmake (CPack hands its scripts the CPACK_ variables).
set(CPACK_TOLLAVINE_PACKAGE_FILES ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
