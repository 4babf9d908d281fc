# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` puts on the
# machine, under /usr whatever the build's own prefix, with its library dependencies worked out by
# dpkg-shlibdeps from the programs (it comes with dpkg-dev).
set(GLYPHCRAFT_PACKAGE_MAINTAINER "Glyphcraft maintainers <maintainers@glyphcraft.example>"
    CACHE STRING "The Maintainer of the Debian package: a name and an e-mail address")

set(CPACK_PACKAGE_NAME glyphcraft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${GLYPHCRAFT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VGA text-mode font editor and loader")
set(CPACK_PACKAGE_DESCRIPTION [[
Glyphcraft is a full-screen 80x25 colour text-mode editor for the VGA
character set: pick one of the 94 printable characters, edit its 8x16
pattern on an enlarged grid with the keyboard and the mouse, see it at
real size at once, load the whole set into the adapter, and save and load
font files. RAMGLYPH loads a saved font file into the adapter from the
command line.

Both were made for DOS on a PC with a VGA card; here they run over a
virtual PC of their own, shown in a window, in the terminal, or headless.
vgactl looks at and resets the virtual adapter, and glyphfont converts
font files to and from the formats other programs use: the Linux console,
X11, font editors, sprite sheets and C programs.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION fonts)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Debian's policy asks more of the files than an install gives: the programs stripped of their
# symbols and of the sections nothing runs on (.comment, .note), as dh_strip does; manual pages
# compressed with gzip -9n (no name or time inside, so the package is the same when made again);
# a copyright file and a changelog in the package's documentation folder. They are made in the
# staged tree, after the install and before the package is packed, so a plain install is left as
# it is. The overrides say why lintian's remaining complaints are no faults.
set(GLYPHCRAFT_DEBIAN_COPYRIGHT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Glyphcraft

Files: *
Copyright: 2026 the Glyphcraft developers
License: none
 No licence has been granted for Glyphcraft yet: all rights are reserved by
 its developers.
]])
set(GLYPHCRAFT_LINTIAN_OVERRIDES [[
# Glyphcraft takes no arguments: the desktop entry starts it through env(1), which sets the
# window front.
glyphcraft: desktop-command-not-in-package env [usr/share/applications/glyphcraft.desktop]
# The save dialog's warning is the original program's text, kept as it was.
glyphcraft: spelling-error-in-binary allready already [usr/bin/glyphcraft]
]])
set(GLYPHCRAFT_DEBIAN_STAGING_SCRIPT ${CMAKE_BINARY_DIR}/DebianPackageFiles.cmake)
file(CONFIGURE OUTPUT ${GLYPHCRAFT_DEBIAN_STAGING_SCRIPT} @ONLY CONTENT [[
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${root}/bin/*" "${root}/libexec/glyphcraft/*")
foreach(program ${programs})
  execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note
                          "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB manual_pages "${root}/share/man/man*/*")
foreach(page ${manual_pages})
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(package "@CPACK_PACKAGE_NAME@")
set(doc "${root}/share/doc/${package}")
file(WRITE "${doc}/copyright" [=[@GLYPHCRAFT_DEBIAN_COPYRIGHT@]=])
# SOURCE_DATE_EPOCH, where it is set, gives the changelog's time.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog" "${package} (@CPACK_PACKAGE_VERSION@) unstable; urgency=medium

  * Version @CPACK_PACKAGE_VERSION@.

 -- @CPACK_PACKAGE_CONTACT@  ${date}
")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${root}/share/lintian/overrides/${package}" [=[@GLYPHCRAFT_LINTIAN_OVERRIDES@]=])
]])
set(CPACK_PRE_BUILD_SCRIPTS ${GLYPHCRAFT_DEBIAN_STAGING_SCRIPT})

include(CPack)
