# Install-time part of packaging/: writes the desktop entries and the xsecurelock module for
# the final prefix and installs them (DESTDIR applies, as for every installed file).
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(GLIMTUCK_PROGRAM "${prefix}/${GLIMTUCK_BINDIR}/glimtuck")
set(GLIMTUCK_HACK "${prefix}/${GLIMTUCK_HACK_DIR}/glimtuck")

set(out "${GLIMTUCK_PACKAGING_BINARY}")
configure_file("${GLIMTUCK_PACKAGING_SOURCE}/glimtuck.desktop.in" "${out}/glimtuck.desktop" @ONLY)
configure_file("${GLIMTUCK_PACKAGING_SOURCE}/glimtuck-screensaver.desktop.in"
               "${out}/screensavers/glimtuck.desktop" @ONLY)
configure_file("${GLIMTUCK_PACKAGING_SOURCE}/saver_glimtuck.in" "${out}/saver_glimtuck" @ONLY)

file(INSTALL DESTINATION "${prefix}/${GLIMTUCK_DATADIR}/applications"
     TYPE FILE FILES "${out}/glimtuck.desktop")
file(INSTALL DESTINATION "${prefix}/${GLIMTUCK_DATADIR}/applications/screensavers"
     TYPE FILE FILES "${out}/screensavers/glimtuck.desktop")
file(INSTALL DESTINATION "${prefix}/${GLIMTUCK_XSECURELOCK_DIR}"
     TYPE PROGRAM FILES "${out}/saver_glimtuck")
