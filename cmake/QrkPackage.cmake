# make deb: the installed tree as a Debian package, qroomkit_VERSION_ARCH.deb
# in the build directory, made by CPack from this build (cpack -G DEB): the
# programs under /usr, stripped, their libraries' packages found by
# dpkg-shlibdeps, the copyright file and the changelog in
# /usr/share/doc/qroomkit/.
set(QRK_PACKAGE_MAINTAINER "Quorbix room tool developers <qroomkit@example.org>"
    CACHE STRING "The Maintainer of the Debian package: a name and an address")

set(QRK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qroomkit)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/package/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
                   COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/package/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
                   VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION ${QRK_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qroomkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QRK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "room tool for Quorbix: play-test, compile and edit rooms")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "In Quorbix a ball floats in a cube-shaped room of 6 by 6 by 6 cells; it is\n"
    "pushed along the room's axes, bounces off walls and blocks, breaks blocks\n"
    "and takes items. qroomkit play-tests a room written as a text file in the\n"
    "game's 3-D view, compiles rooms into the room archive and deletes them\n"
    "from it. qroomtool checks, plays by script, edits and solves rooms, and\n"
    "writes a set of rooms as one web page that plays in a browser.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
