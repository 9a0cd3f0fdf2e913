# `cmake --install` puts Kestrova in place like any Linux application, and
# CPack turns the same install into a .deb (`cpack -G DEB` in a build folder,
# or scripts/package.sh).
include(GNUInstallDirs)

install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The worker programs of the shelf's image and PDF jobs and of HTTP fetches,
# where the app looks for them: libexec/kestrova beside bin.
install(TARGETS kestrova-shelf-jobs kestrova-fetch RUNTIME DESTINATION ${KESTROVA_WORKER_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/kestrova.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/resources/linux/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrova)
# The about page's licence notices (Credits::licenceFile looks in share/kestrova).
install(FILES ${CMAKE_BINARY_DIR}/src/ThirdPartyLicenses.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrova)

# What the app needs at run time besides the libraries it links (found by
# dpkg-shlibdeps): the one list in scripts/packages.sh.
execute_process(
    COMMAND bash -c "source '${PROJECT_SOURCE_DIR}/scripts/packages.sh' && echo \"\${KESTROVA_RUN_PACKAGES[*]}\""
    OUTPUT_VARIABLE KESTROVA_RUN_PACKAGES OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE " " ", " KESTROVA_RUN_DEPENDS "${KESTROVA_RUN_PACKAGES}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art cat that lives under the top of the screen")
set(CPACK_PACKAGE_DESCRIPTION
    "A pixel-art cat lives in a small panel hanging under the top centre of the screen.\nIt rests, walks, sleeps and plays there, reacts to what happens on the computer\nand keeps small tools at hand. An X11 desktop program (XWayland on Wayland).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Not stripped: a Release build carries no debug information, and the symbol
# table left on disk (never loaded) is what names the app's functions in a
# crash backtrace (platform/log/ExecutableSymbols).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestrova developers <kestrova@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${KESTROVA_RUN_DEPENDS}")
include(CPack)
