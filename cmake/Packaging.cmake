# Installation rules and the Debian package (scripts/package.sh runs "cpack -G DEB").
#
# Installed layout (prefix /usr):
#   bin/luvora, bin/luvora-cli
#   share/luvora/Beisp-Daten/   the sample regatta: Beispiel.csv and the group Beispiel.R04 made from it
#   share/luvora/Hilfe/         the user guide as HTML (where the converter was found)
#   share/applications, share/icons/hicolor, share/mime/packages: desktop entry, icon, file type
#   share/doc/luvora, share/man/man1
# An installed program finds share/luvora from its own folder (shell::ProgramLayout); the default
# clubs and boat-types databases and the import mapping are built into the programs.

include(GNUInstallDirs)
set(LUVORA_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/luvora)
set(LUVORA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS luvora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The sample regatta as a ready file group, made by the batch tool from the shipped exchange file.
set(LUVORA_SAMPLE_GROUP ${CMAKE_BINARY_DIR}/sample-group)
add_custom_command(OUTPUT ${LUVORA_SAMPLE_GROUP}/Beispiel.R04
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${LUVORA_SAMPLE_GROUP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUVORA_SAMPLE_GROUP}
    COMMAND $<TARGET_FILE:luvora-cli> import-csv ${PROJECT_SOURCE_DIR}/data/sample/Beispiel.csv
            ${LUVORA_SAMPLE_GROUP}/Beispiel.R04
    DEPENDS luvora-cli ${PROJECT_SOURCE_DIR}/data/sample/Beispiel.csv
    COMMENT "Sample regatta as a file group"
    VERBATIM)
add_custom_target(luvora_sample_group DEPENDS ${LUVORA_SAMPLE_GROUP}/Beispiel.R04)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/sample/ DESTINATION ${LUVORA_INSTALL_DATA}/Beisp-Daten)
install(DIRECTORY ${LUVORA_SAMPLE_GROUP}/ DESTINATION ${LUVORA_INSTALL_DATA}/Beisp-Daten
        FILES_MATCHING PATTERN "Beispiel.?04")

if(LUVORA_GUI)
    install(TARGETS luvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Building the window program builds what the package takes along with it.
    add_dependencies(luvora luvora_sample_group)

    # The user guide, into "Hilfe" beside the window program (where "Hilfe" and F1 find it in the
    # build folder) when a Python with the markdown module is there (Debian: python3-markdown).
    find_program(LUVORA_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT LUVORA_PYTHON3)
        find_program(LUVORA_PYTHON3 NAMES python3)
    endif()
    set(LUVORA_GUIDE_OK 1)
    if(LUVORA_PYTHON3)
        execute_process(COMMAND ${LUVORA_PYTHON3} -c "import markdown" RESULT_VARIABLE LUVORA_GUIDE_OK
                        OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(LUVORA_GUIDE_OK EQUAL 0)
        file(GLOB LUVORA_GUIDE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/handbuch/*.md
             ${PROJECT_SOURCE_DIR}/docs/handbuch/bilder/*)
        set(LUVORA_GUIDE_DIR ${CMAKE_BINARY_DIR}/src/app/Hilfe)
        add_custom_command(OUTPUT ${LUVORA_GUIDE_DIR}/index.html
            COMMAND ${LUVORA_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/build-guide.py ${PROJECT_SOURCE_DIR}/docs/handbuch
                    ${LUVORA_GUIDE_DIR}
            DEPENDS ${LUVORA_GUIDE_SOURCES} ${PROJECT_SOURCE_DIR}/scripts/build-guide.py
            COMMENT "User guide as HTML"
            VERBATIM)
        add_custom_target(luvora_guide DEPENDS ${LUVORA_GUIDE_DIR}/index.html)
        add_dependencies(luvora luvora_guide)
        install(DIRECTORY ${LUVORA_GUIDE_DIR}/ DESTINATION ${LUVORA_INSTALL_DATA}/Hilfe)
    else()
        message(STATUS "python3 with markdown not found: the user guide is not built (apt-get install python3-markdown)")
    endif()

    # Desktop entry, file type of the regatta file groups, icon (rendered at the usual sizes where
    # rsvg-convert is there, else the scalable one alone).
    install(FILES ${LUVORA_PACKAGING}/luvora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${LUVORA_PACKAGING}/luvora-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
            RENAME luvora.xml)
    install(FILES ${LUVORA_PACKAGING}/luvora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    find_program(LUVORA_RSVG rsvg-convert)
    if(LUVORA_RSVG)
        set(LUVORA_ICON_PNGS)
        foreach(size 16 22 24 32 48 64 128 256)
            set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/luvora.png)
            add_custom_command(OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
                COMMAND ${LUVORA_RSVG} -w ${size} -h ${size} ${LUVORA_PACKAGING}/luvora.svg -o ${png}
                DEPENDS ${LUVORA_PACKAGING}/luvora.svg
                VERBATIM)
            list(APPEND LUVORA_ICON_PNGS ${png})
        endforeach()
        add_custom_target(luvora_icons DEPENDS ${LUVORA_ICON_PNGS})
        add_dependencies(luvora luvora_icons)
        install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    else()
        message(STATUS "rsvg-convert not found: the icon is installed as SVG only (apt-get install librsvg2-bin)")
    endif()
endif()

# Debian wants the changelog and the manual pages compressed, without names and times in the header.
find_program(LUVORA_GZIP gzip)
if(LUVORA_GZIP)
    set(LUVORA_COMPRESSED)
    foreach(file changelog luvora.1 luvora-cli.1)
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
            COMMAND ${LUVORA_GZIP} -9nc ${LUVORA_PACKAGING}/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
            DEPENDS ${LUVORA_PACKAGING}/${file})
        list(APPEND LUVORA_COMPRESSED ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
    endforeach()
    add_custom_target(luvora_package_docs DEPENDS ${LUVORA_COMPRESSED})
    add_dependencies(luvora-cli luvora_package_docs)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${LUVORA_PACKAGING}/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/luvora)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/luvora.1.gz ${CMAKE_BINARY_DIR}/packaging/luvora-cli.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME luvora)
set(CPACK_PACKAGE_VERSION 4.6a)
set(CPACK_PACKAGE_VENDOR "Luvora")
set(CPACK_PACKAGE_CONTACT "Luvora maintainers <maintainers@users.noreply.c-seed-b7bce692.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scoring of sailing regattas (German user interface)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Luvora scores sailing regattas for a race office, from the first entry to\n"
    "the prize-giving: scoring classes, entries and crews, race results with\n"
    "finish order and protocol, series scoring with discards, handicaps, groups\n"
    "and finals, and the lists a regatta needs as text, HTML and print. The window\n"
    "program luvora has a German user interface; the batch tool luvora-cli runs\n"
    "the same work from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries are found by dpkg-shlibdeps; what the programs use without linking it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
