# The installed game and its Debian package: the binary, the assets under the system data folder, a desktop
# entry, the icon drawn by the game itself at three sizes, and a man page made from --help.
include(GNUInstallDirs)

install(TARGETS ironvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary looks for share/ironvale/assets beside its own folder, so an installed copy needs no --assets.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ironvale/assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ironvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(IRONVALE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package-files)
set(IRONVALE_ICON_SIZES 64 128 256)
set(icon_outputs)
foreach(size IN LISTS IRONVALE_ICON_SIZES)
  set(icon ${IRONVALE_PACKAGE_DIR}/icons/${size}/ironvale.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${IRONVALE_PACKAGE_DIR}/icons/${size}
    COMMAND $<TARGET_FILE:ironvale> --assets ${PROJECT_SOURCE_DIR}/assets --log-level error
            icon --size ${size} ${icon}
    DEPENDS ironvale
    COMMENT "Drawing the ${size} px icon")
  list(APPEND icon_outputs ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(man_page ${IRONVALE_PACKAGE_DIR}/ironvale.6.gz)
if(HELP2MAN)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${HELP2MAN} --no-info --section=6 --source=Ironvale
            --name=${CMAKE_PROJECT_DESCRIPTION} --output=${IRONVALE_PACKAGE_DIR}/ironvale.6 $<TARGET_FILE:ironvale>
    COMMAND ${GZIP} -9nf ${IRONVALE_PACKAGE_DIR}/ironvale.6
    DEPENDS ironvale
    COMMENT "Writing the man page from --help")
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: the package will have no man page (scripts/setup installs it)")
  set(man_page)
endif()
add_custom_target(ironvale_package_files ALL DEPENDS ${icon_outputs} ${man_page})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ironvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ironvale")
set(CPACK_PACKAGE_CONTACT "Ironvale developers <dev@ironvale.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Portals keep spawning troops that march on the nearest enemy; the player
steers the battle with formations, an attack order, speed boosts, boosters and
a commander's skills, and spends the rewards on troops, formations, portals and
commanders between battles. A numbered campaign and an endless mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
