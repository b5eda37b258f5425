# The browser build (emcmake): the engine, the demo and the examples as
# WebAssembly pages, linked with the libraries scripts/web-deps built into
# VANTOR_WEB_DEPS from Debian's sources. OpenGL is WebGL 2, the program's loop
# yields to the browser at each Flip (Asyncify), and the media travel in a
# preloaded data package (the default font is built into the engine, as on the
# desktop). No tests, tools or benchmarks.

set(VANTOR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH
  "Prefix of the libraries built for the browser")
# The media folder made by the native media generator.
set(VANTOR_WEB_MEDIA "${CMAKE_SOURCE_DIR}/build-web/media" CACHE PATH
  "The demo's generated media, packed with the programs that read them")

# The emscripten toolchain looks for packages only inside its sysroot and the
# roots listed here (the readers' headers are found in the prefix).
list(PREPEND CMAKE_FIND_ROOT_PATH "${VANTOR_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${VANTOR_WEB_DEPS}")

# The libraries scripts/web-deps built into the prefix, named outright: no
# find modules or pkg-config (and never the emscripten sysroot's own SDL2 "port",
# which would download from the internet).
function(vantor_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libraries)
  foreach(name ${ARGN})
    set(file "${VANTOR_WEB_DEPS}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps")
    endif()
    list(APPEND libraries "${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_INCLUDE_DIRECTORIES "${VANTOR_WEB_DEPS}/include")
endfunction()
vantor_web_library(SDL2::SDL2 SDL2)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${VANTOR_WEB_DEPS}/include/SDL2")
vantor_web_library(PNG::PNG png16 z)
vantor_web_library(JPEG::JPEG jpeg)
vantor_web_library(Freetype::Freetype freetype z)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "${VANTOR_WEB_DEPS}/include/freetype2")
vantor_web_library(PkgConfig::VORBIS vorbisfile vorbisenc vorbis ogg)

# The headers-only readers (compiled here, since Debian ships them built for the
# host).
set(tinyobjloader_DIR "${CMAKE_SOURCE_DIR}/web/libs")
set(RapidJSON_DIR "${CMAKE_SOURCE_DIR}/web/libs")

# WebGL 2 comes with emscripten's own GL library and OpenGL ES 3.0 headers, which
# the render device draws on with its shader back end: no loader, no GLU, and no
# fontconfig.
foreach(target OpenGL::GL OpenGL::GLU GLEW::GLEW PkgConfig::FONTCONFIG)
  add_library(${target} INTERFACE IMPORTED)
endforeach()

set(VANTOR_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sUSE_WEBGL2=1
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS,ENV,callMain
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html)
# SDL's Web Audio output calls these two from its inline JavaScript; emscripten
# adds them only for its own SDL2 "port", so they are named here (in a file, since
# their names start with a dollar sign, which each generator quotes differently).
file(WRITE ${CMAKE_BINARY_DIR}/sdl_js_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
list(APPEND VANTOR_WEB_LINK_OPTIONS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json)
# The optimisation binaryen gives the linked program after Asyncify's rewrite,
# nearly all of a link's time: -O2 makes the smallest, fastest pages in about
# half a minute of CPU per program; -O1 links in a few seconds (larger .wasm,
# somewhat slower code), which the browser tests use.
set(VANTOR_WEB_LINK_OPTIMIZATION "-O2" CACHE STRING
  "Optimisation of the linked programs (-O1 links fastest, -O2 gives the smallest pages)")
list(APPEND VANTOR_WEB_LINK_OPTIONS ${VANTOR_WEB_LINK_OPTIMIZATION})
# (Debian's emscripten calls an HTML minifier it does not ship: pages stay as written.)
# Plain WebGL 2: the device draws from buffer objects only, so neither client-side
# arrays (FULL_ES3) nor fixed-function emulation is linked in.
add_compile_options(-Wno-deprecated-declarations)
set(CMAKE_EXECUTABLE_SUFFIX ".html")

add_subdirectory(platform)
add_subdirectory(engine)
# The demo's media come from the native media generator (scripts/web runs it).
add_custom_target(media)
add_subdirectory(demo)
add_subdirectory(examples)

# Every program links for the browser; those that read the media folder carry it.
set(VANTOR_WEB_PROGRAMS vantor-demo)
get_property(examples GLOBAL PROPERTY VANTOR_EXAMPLES)
foreach(example ${examples})
  list(APPEND VANTOR_WEB_PROGRAMS vantor-example-${example})
endforeach()
# The media files each program reads (the demo takes the whole folder).
set(VANTOR_WEB_MEDIA_vantor-demo .)
set(VANTOR_WEB_MEDIA_vantor-example-model-viewer nave2.3ds nave.png)
set(VANTOR_WEB_MEDIA_vantor-example-animated-figure figure.b3d bola.bmp cubo.bmp)
foreach(program ${VANTOR_WEB_PROGRAMS})
  target_link_options(${program} PRIVATE ${VANTOR_WEB_LINK_OPTIONS})
  foreach(file ${VANTOR_WEB_MEDIA_${program}})
    set(from ${VANTOR_WEB_MEDIA}/${file})
    set(to /media/${file})
    if(file STREQUAL ".")
      set(from ${VANTOR_WEB_MEDIA})
      set(to /media)
    endif()
    target_link_options(${program} PRIVATE "SHELL:--preload-file ${from}@${to}")
  endforeach()
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
endforeach()
