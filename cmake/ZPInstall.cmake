# What `cmake --install` lays out under the prefix, and the Debian package CPack makes of it:
# the program in bin/, its authored and generated content in share/zpcat/ (the program looks
# there relative to itself), a desktop entry and an icon where desktops look for them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zpcat/content)
install(DIRECTORY ${ZP_GENERATED_CONTENT_DIR}/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zpcat/generated)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zpcat.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZP_ICON_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME zpcat)
set(CPACK_PACKAGE_VENDOR "ZP Cat")
set(CPACK_PACKAGE_CONTACT "ZP Cat developers <zpcat@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: a cat flies through a side-scrolling world")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Hold to climb, let go to sink: the cat flies past enemies, catches coins, diamonds and "
       "treasure chests, and fires weapons and powers from a five-finger controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links decide the dependencies, as Debian's own tools find
# them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
