# Installing the engine for programs built outside this tree: the two static
# libraries, the public page with the headers it reaches, the media generator, a
# CMake package (find_package(Vantor) gives Vantor::vantor) and a pkg-config
# file; CPack turns the same into a Debian package.
include(CMakePackageConfigHelpers)

set(VANTOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)

install(TARGETS vantor vantor_platform vantor_render vantor_pixmap EXPORT VantorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# Exported too, so a program's build can run it as Vantor::vantor-mediagen.
install(TARGETS vantor-mediagen EXPORT VantorTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT VantorTargets NAMESPACE Vantor:: DESTINATION ${VANTOR_CMAKE_DIR})

# The default font is built into the library; its licence asks that its notice
# travel with every copy.
set(DEFAULT_FONT_NOTICE /usr/share/doc/fonts-dejavu-core/copyright)
if(EXISTS ${DEFAULT_FONT_NOTICE})
  install(FILES ${DEFAULT_FONT_NOTICE} DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME default-font-copyright)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VantorConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VantorConfig.cmake INSTALL_DESTINATION ${VANTOR_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VantorConfig.cmake ${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
  DESTINATION ${VANTOR_CMAKE_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/vantor.pc.in ${CMAKE_BINARY_DIR}/vantor.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/vantor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Debian package: static libraries, headers and the media generator. It
# depends on the run-time libraries the engine calls; a program built against it
# also needs their development headers, which the -dev packages named in
# Recommends bring.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_CONTACT "Vantor developers <vantor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Real-time 3D engine with a command set of free functions")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libglew2.2, libgl1, libglu1-mesa, libpng16-16, zlib1g, libjpeg62-turbo, libfreetype6, libfontconfig1, libtinyobjloader2rc10, libvorbisfile3, libvorbisenc2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libsdl2-dev, libglew-dev, libgl-dev, libglu1-mesa-dev, libpng-dev, zlib1g-dev, libjpeg62-turbo-dev, libfreetype-dev, libfontconfig-dev, libtinyobjloader-dev, libvorbis-dev, pkg-config")
include(CPack)
