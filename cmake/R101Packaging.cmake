# A Debian package of what cmake --install puts in the prefix: `cpack --config
# build/release/CPackConfig.cmake -B build/package` after a release build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r101)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "R101 report module: libr101.so, its header, r101-host and r101-plantdb")
set(CPACK_PACKAGE_CONTACT "R101 module maintainers <r101@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
# The Qt, SQLite, cairo and C++ runtime packages the binaries need, read from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine opens plant databases through Qt's SQLite driver, a plug-in the binaries
# do not link, and the PDF needs fonts. Qt Charts draws the period window's chart; the binaries
# name it too, but it is listed so a package built without the scan still carries it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation, libqt6charts6")
include(CPack)
