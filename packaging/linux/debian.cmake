# The Debian package (CPack's DEB generator; scripts/package runs it): the installed files above
# plus the copyright, the changelog and the licences of the fonts and icons compiled into the
# program. Its dependencies are the shared libraries the program links, as dpkg-shlibdeps
# finds them, and the Qt plugins it loads at run time, which no linker sees.

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/tagsmith)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/linux/copyright DESTINATION ${docdir})
if(GZIP_PROGRAM)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/linux/changelog > ${changelog}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/linux/changelog)
  add_custom_target(tagsmith_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${docdir})
endif()
file(GLOB font_folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/resources/fonts/*)
foreach(folder IN LISTS font_folders)
  if(EXISTS ${folder}/LICENSE.txt)
    get_filename_component(font ${folder} NAME)
    install(FILES ${folder}/LICENSE.txt DESTINATION ${docdir}/licenses/fonts RENAME ${font}.txt)
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/LICENSE.txt DESTINATION ${docdir}/licenses RENAME icons.txt)

find_program(DPKG_PROGRAM dpkg)
set(deb_arch amd64)
if(DPKG_PROGRAM)
  execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture OUTPUT_VARIABLE deb_arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagsmith)
set(CPACK_PACKAGE_VENDOR ${TAGSMITH_MAKER})
set(CPACK_PACKAGE_CONTACT "${TAGSMITH_MAKER} <${TAGSMITH_SUPPORT_MAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "label and price tag designer")
set(CPACK_PACKAGE_DESCRIPTION
    "Tagsmith designs labels and price tags and prints them in bulk from rows of\n"
    "data. Start from one of 130 built-in templates or draw your own with text,\n"
    "data fields, barcodes, QR codes, pictures and shapes; load rows from CSV,\n"
    "Excel or XML files, a web address or pasted text; lay the labels out on\n"
    "Avery-compatible sheets, a grid of your own or one per page for roll\n"
    "printers; and export a print-ready PDF. The tagsmith command does the same\n"
    "without a window, for batch runs.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "tagsmith_${PROJECT_VERSION}_${deb_arch}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAGSMITH_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as a plugin, so dpkg-shlibdeps cannot see it: WebP and the other picture formats
# beyond Qt's own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
# Fonts for the scripts the label fonts lack (Chinese, Japanese, Korean, Thai, Devanagari),
# xdg-open, which opens exported files and links where no desktop portal does, and Qt's
# Wayland platform (without it the window runs through XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, fonts-tlwg-garuda, fonts-lohit-deva, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
