# The Debian package (cpack -G DEB): both programs, the desktop entry, the
# icons, the AppStream metadata and the man pages, with the shared libraries'
# packages found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME veltran)
set(CPACK_PACKAGE_VENDOR "The Veltran developers")
set(CPACK_PACKAGE_CONTACT "The Veltran developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "reconciles a List of early-pension workplaces with individual data")
set(CPACK_PACKAGE_DESCRIPTION
    "Reconciles an employer's List of workplaces that give a right to an early
pension against the individual-data files of its insured persons (both
Russian-language XML) for one reporting year, and writes one HTML protocol
per employer that lists every discrepancy and warning. The package holds
the window program veltran and the command-line tool veltran-cli.")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltran
    RENAME copyright)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VELTRAN_BUILD_GUI)
    # Qt's own texts in Russian, and the plugins that put a window on a
    # display (libqt6gui6 only recommends them); the desktop's browser opens
    # the protocols.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core")
endif()

include(CPack)
