# What `cmake --install` lays down (GNUInstallDirs), and the Debian package
# CPack makes of it (scripts/package.sh). The installed program keeps its
# data per user (DataFolders.h), so nothing is installed that it writes.

set(BRISVALE_APP_ID cz.tolmark.Brisvale)

install(TARGETS brisvale-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET brisvale)
    install(TARGETS brisvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

file(GLOB BRISVALE_INSTALL_HELP CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/help/*)
install(FILES ${BRISVALE_INSTALL_HELP} DESTINATION ${CMAKE_INSTALL_DATADIR}/brisvale)

install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${BRISVALE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/${BRISVALE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/brisvale.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRISVALE_APP_ID}.svg)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/icons/${size}/brisvale.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BRISVALE_APP_ID}.png)
endforeach()

# Debian's man pages are compressed with gzip -9n (no name, no time stamp).
find_program(BRISVALE_GZIP gzip REQUIRED)
set(BRISVALE_MAN_PAGES)
foreach(page IN ITEMS brisvale.1 brisvale-cli.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${BRISVALE_GZIP} -9nc ${PROJECT_SOURCE_DIR}/res/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/res/man/${page}
        COMMENT "Compressing the man page ${page}")
    list(APPEND BRISVALE_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(brisvale_man_pages ALL DEPENDS ${BRISVALE_MAN_PAGES})
install(FILES ${BRISVALE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/res/completion/brisvale-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# What Debian asks of every package's documentation folder: the copyright
# and the changelog (compressed as the man pages are).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND ${BRISVALE_GZIP} -9nc ${PROJECT_SOURCE_DIR}/res/debian/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/res/debian/changelog
    COMMENT "Compressing the changelog")
add_custom_target(brisvale_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/brisvale)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tolmark)
set(CPACK_PACKAGE_CONTACT "Tolmark <info@tolmark.cz>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cash-flow planning over the books of a Money S3 agenda")
# The synopsis comes from the summary; CPack puts it in front of this.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Brisvale reads one agenda of the Czech accounting program Money S3 (issued
and received invoices, other receivables and liabilities, bank and cash
documents, bank accounts and cash desks) into a local database and shows,
day by day, week by week or month by month, the balance of every bank
account and cash desk, what is due to come in and go out, and the money
that is left free, as a table with a line chart below it.
.
The package holds the desktop program brisvale (Czech user interface) and
the command-line tool brisvale-cli.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolmark <info@tolmark.cz>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tolmark.cz/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/package)
include(CPack)
