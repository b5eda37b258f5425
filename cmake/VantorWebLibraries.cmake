# The libraries a browser build of the engine links, as the targets the engine's
# CMake files name: those scripts/web-deps built from Debian's sources, named
# outright from their folder (no find modules or pkg-config, and never the
# emscripten sysroot's own SDL2 "port", which would download from the internet),
# and the system ones a browser has in its place. Used by the browser build
# (cmake/web.cmake) and by the installed web package (its VantorConfig.cmake).

# vantor_web_libraries(LIB_DIR): defines the targets, once.
function(vantor_web_libraries lib_dir)
  if(TARGET SDL2::SDL2)
    return()
  endif()
  vantor_web_library(SDL2::SDL2 "${lib_dir}" SDL2)
  vantor_web_library(PNG::PNG "${lib_dir}" png16 z)
  vantor_web_library(ZLIB::ZLIB "${lib_dir}" z)
  vantor_web_library(JPEG::JPEG "${lib_dir}" jpeg)
  vantor_web_library(Freetype::Freetype "${lib_dir}" freetype z)
  vantor_web_library(PkgConfig::VORBIS "${lib_dir}" vorbisfile vorbisenc vorbis ogg)
  # WebGL 2 comes with emscripten's own GL library and OpenGL ES 3.0 headers,
  # which the render device draws on with its shader back end: no loader, no GLU,
  # and no fontconfig.
  foreach(target OpenGL::GL OpenGL::GLU GLEW::GLEW PkgConfig::FONTCONFIG)
    add_library(${target} INTERFACE IMPORTED)
  endforeach()
endfunction()

function(vantor_web_library target lib_dir)
  add_library(${target} INTERFACE IMPORTED)
  set(libraries)
  foreach(name ${ARGN})
    set(file "${lib_dir}/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps")
    endif()
    list(APPEND libraries "${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()
