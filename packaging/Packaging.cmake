# Installation and the Debian package: the programs in bin/ with their manual pages, the
# window's desktop entry and icon in the freedesktop.org places, and a CPack DEB whose
# library dependencies dpkg-shlibdeps reads from the installed binaries.
include(GNUInstallDirs)

set(FPW_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS fpu-workbench fpu-standin fpu-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) drops the compilers' .comment section too, which
# strip keeps.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program fpu-workbench fpu-standin fpu-check)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Installs packaging/NAME.1 in section 1 of the manual, compressed as Debian wants it.
function(fpw_install_man_page name)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND gzip -9 -n -c ${FPW_PACKAGING_DIR}/${name}.1 > ${page}
    DEPENDS ${FPW_PACKAGING_DIR}/${name}.1
    VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
fpw_install_man_page(fpu-workbench)
fpw_install_man_page(fpu-standin)
fpw_install_man_page(fpu-check)

# The maintainer of the package, named in its control file, copyright and changelog: give
# the real one with -DFPW_MAINTAINER="Name <address>".
set(FPW_MAINTAINER "fpu-workbench developers <fpu-workbench@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, as Name <address>")

# /usr/share/doc/fpu-workbench: the copyright file, and the changelog compressed as
# Debian wants a native package's.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/fpu-workbench)
configure_file(${FPW_PACKAGING_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${FPW_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(fpw_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright ${changelog_gz} DESTINATION ${doc_dir})
install(FILES ${PROJECT_BINARY_DIR}/app/completions/fpu-check
              ${PROJECT_BINARY_DIR}/app/completions/fpu-standin
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${FPW_PACKAGING_DIR}/fpu-workbench.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FPW_PACKAGING_DIR}/fpu-workbench.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Rendered from the SVG for menus that show no SVG:
#   convert -background none -density 72 fpu-workbench.svg -resize 48x48 -depth 8 fpu-workbench-48.png
install(FILES ${FPW_PACKAGING_DIR}/fpu-workbench-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME fpu-workbench.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fpu-workbench)
set(CPACK_PACKAGE_VENDOR "fpu-workbench developers")
set(CPACK_PACKAGE_CONTACT "${FPW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Make and check test cases for a single-precision floating-point unit")
set(CPACK_PACKAGE_DESCRIPTION
    "A one-window desktop tool that generates and calculates binary32 test cases,\nshows the \
working of each calculation, types cases into a terminal window as\nkeystrokes and decodes \
the result patterns pasted back from it.\nfpu-check checks a unit on a serial line from \
the command line.\nfpu-standin stands in for the unit on a pseudo-terminal or in a terminal\n\
window, for trying the whole loop without hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)

if(FPW_BUILD_TESTS)
  add_test(NAME Packaging.DebianPackage
           COMMAND bash ${FPW_PACKAGING_DIR}/tests/CheckDebianPackage.sh
                   ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/packaging-test)
  set_tests_properties(Packaging.DebianPackage PROPERTIES LABELS package)
  add_subdirectory(${FPW_PACKAGING_DIR}/tests ${CMAKE_BINARY_DIR}/packaging/tests)
endif()
