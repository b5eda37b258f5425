# Installing the browser build as a package of its own, for programs built outside
# this tree with emscripten (cmake --install build-web/programs --prefix PREFIX):
# the engine's libraries compiled for WebAssembly, the libraries they link (from
# scripts/web-deps), the headers, the page shell, and a CMake
# package whose find_package(Vantor) gives Vantor::vantor and vantor_add_web_page.
include(CMakePackageConfigHelpers)

set(VANTOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vantor)
set(VANTOR_WEB_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vantor/web)

install(TARGETS vantor vantor_platform vantor_render vantor_pixmap vantor_web_tinyobjloader
  EXPORT VantorWebTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT VantorWebTargets FILE VantorTargets.cmake NAMESPACE Vantor::
  DESTINATION ${VANTOR_CMAKE_DIR})

# The libraries the engine's targets link, as the files they name.
set(web_libraries)
foreach(target SDL2::SDL2 PNG::PNG ZLIB::ZLIB JPEG::JPEG Freetype::Freetype PkgConfig::VORBIS)
  get_target_property(files ${target} INTERFACE_LINK_LIBRARIES)
  list(APPEND web_libraries ${files})
endforeach()
list(REMOVE_DUPLICATES web_libraries)
install(FILES ${web_libraries} DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(FILES ${VANTOR_WEB_SHELL} DESTINATION ${VANTOR_WEB_DATA_DIR})
# The default font is built into the engine; its notice travels with it.
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  RENAME default-font-copyright OPTIONAL)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VantorWebConfig.cmake.in
  ${CMAKE_BINARY_DIR}/VantorConfig.cmake INSTALL_DESTINATION ${VANTOR_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR VANTOR_WEB_DATA_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VantorConfig.cmake ${CMAKE_BINARY_DIR}/VantorConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VantorWebLibraries.cmake ${CMAKE_CURRENT_LIST_DIR}/VantorWebPage.cmake
  DESTINATION ${VANTOR_CMAKE_DIR})
