# The browser build (emcmake): the engine, the demo and the examples as
# WebAssembly pages, linked with the libraries scripts/web-deps built into
# VANTOR_WEB_DEPS from Debian's sources. OpenGL is WebGL 2, the program's loop
# yields to the browser at each Flip (Asyncify), and the media travel in a
# preloaded data package (vantor_add_web_page, VantorWebPage.cmake; the default
# font is built into the engine, as on the desktop). No tests, tools or
# benchmarks. cmake --install installs it as a package of its own for programs
# outside the tree (install_web.cmake).

set(VANTOR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH
  "Prefix of the libraries built for the browser")
# The media folder made by the native media generator.
set(VANTOR_WEB_MEDIA "${CMAKE_SOURCE_DIR}/build-web/media" CACHE PATH
  "The demo's generated media, packed with the programs that read them")

# The emscripten toolchain looks for packages only inside its sysroot and the
# roots listed here (the readers' headers are found in the prefix).
list(PREPEND CMAKE_FIND_ROOT_PATH "${VANTOR_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VANTOR_WEB_DEPS}")

include(${CMAKE_CURRENT_LIST_DIR}/VantorWebLibraries.cmake)
vantor_web_libraries("${VANTOR_WEB_DEPS}/lib")
# The libraries' own headers, for compiling the platform layer.
foreach(target SDL2::SDL2 PNG::PNG ZLIB::ZLIB JPEG::JPEG Freetype::Freetype PkgConfig::VORBIS)
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
    "${VANTOR_WEB_DEPS}/include")
endforeach()
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${VANTOR_WEB_DEPS}/include/SDL2")
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${VANTOR_WEB_DEPS}/include/freetype2")

# The headers-only readers (compiled here, since Debian ships them built for the
# host).
set(tinyobjloader_DIR "${CMAKE_SOURCE_DIR}/web/libs")
set(RapidJSON_DIR "${CMAKE_SOURCE_DIR}/web/libs")

# The page every program gets (vantor_add_web_page).
set(VANTOR_WEB_SHELL "${CMAKE_SOURCE_DIR}/web/shell.html")
include(${CMAKE_CURRENT_LIST_DIR}/VantorWebPage.cmake)
add_compile_options(-Wno-deprecated-declarations)

add_subdirectory(platform)
add_subdirectory(engine)
# The demo's media come from the native media generator (scripts/web runs it).
add_custom_target(media)
add_subdirectory(demo)
add_subdirectory(examples)

# Every program is a page; those that read the media folder carry it (the demo
# the whole folder, two examples the files they read).
vantor_add_web_page(vantor-demo ASSETS ${VANTOR_WEB_MEDIA}@/media)
set(VANTOR_WEB_MEDIA_vantor-example-model-viewer nave2.3ds nave.png)
set(VANTOR_WEB_MEDIA_vantor-example-animated-figure figure.b3d bola.bmp cubo.bmp)
get_property(examples GLOBAL PROPERTY VANTOR_EXAMPLES)
foreach(example ${examples})
  set(program vantor-example-${example})
  set(assets)
  foreach(file ${VANTOR_WEB_MEDIA_${program}})
    list(APPEND assets ${VANTOR_WEB_MEDIA}/${file}@/media/${file})
  endforeach()
  vantor_add_web_page(${program} ASSETS ${assets})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/install_web.cmake)
