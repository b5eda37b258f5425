# vantor_add_web_page(TARGET [ASSETS PATH...]): makes a program linked with the
# engine into a web page, TARGET.html beside TARGET.js, TARGET.wasm and
# TARGET.data: WebGL 2, the program's own loop yielding to the browser at each
# Flip (Asyncify), the page shell (progress bar, the message where WebGL 2 is
# missing, the click that starts the sound), and a data package preloaded before
# the program starts with the ASSETS.
#
# Each ASSETS path (a folder or a file, relative to the current source folder)
# appears at the same relative path to the program, whose working folder is the
# root: `ASSETS media` lets it load "media/ship.png". An absolute path appears
# under its own name at the root; FROM@TO places FROM at TO.
#
# Used by the browser build of this tree (cmake/web.cmake) and by the installed
# web package, which set:
#   VANTOR_WEB_SHELL         the page shell (web/shell.html)
#   VANTOR_WEB_LINK_OPTIMIZATION  -O2 (smallest, fastest pages) or -O1 (links in seconds)

# SDL's Web Audio output calls these two from its inline JavaScript; emscripten
# adds them only for its own SDL2 "port", so they are named here (in a file, since
# their names start with a dollar sign, which each generator quotes differently).
set(VANTOR_WEB_JS_FUNCTIONS "${CMAKE_BINARY_DIR}/vantor_sdl_js_functions.json")
file(WRITE "${VANTOR_WEB_JS_FUNCTIONS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The optimisation binaryen gives the linked program after Asyncify's rewrite,
# nearly all of a link's time: -O2 makes the smallest, fastest pages in about half
# a minute of CPU per program; -O1 links in a few seconds (larger .wasm, somewhat
# slower code).
set(VANTOR_WEB_LINK_OPTIMIZATION "-O2" CACHE STRING
  "Optimisation of the linked web pages (-O1 links fastest, -O2 gives the smallest pages)")

function(vantor_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 PAGE "" "" "ASSETS")
  if(PAGE_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantor_add_web_page: unknown arguments ${PAGE_UNPARSED_ARGUMENTS}")
  endif()
  # Plain WebGL 2: the render device draws from buffer objects only, so neither
  # client-side arrays (FULL_ES3) nor fixed-function emulation is linked in.
  # (Debian's emscripten calls an HTML minifier it does not ship: pages stay as
  # written.)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sUSE_WEBGL2=1
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sMINIFY_HTML=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,callMain
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${VANTOR_WEB_JS_FUNCTIONS}
    --shell-file ${VANTOR_WEB_SHELL} ${VANTOR_WEB_LINK_OPTIMIZATION})
  set(depends ${VANTOR_WEB_SHELL})
  foreach(asset ${PAGE_ASSETS})
    vantor_web_asset_placement("${asset}" placement from)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${placement}")
    # A changed asset packs the data again.
    if(IS_DIRECTORY "${from}")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${from}/*")
      list(APPEND depends ${files})
    else()
      list(APPEND depends "${from}")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${depends}")
endfunction()

# FROM@TO for emscripten's --preload-file, and FROM, for one ASSETS path.
function(vantor_web_asset_placement asset out_placement out_from)
  if(asset MATCHES "^(.+)@(.+)$")
    set(from "${CMAKE_MATCH_1}")
    set(to "${CMAKE_MATCH_2}")
  else()
    string(REGEX REPLACE "/+$" "" asset "${asset}")
    if(IS_ABSOLUTE "${asset}")
      set(from "${asset}")
      get_filename_component(name "${asset}" NAME)
      set(to "/${name}")
    else()
      set(from "${CMAKE_CURRENT_SOURCE_DIR}/${asset}")
      set(to "/${asset}")
    endif()
  endif()
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "vantor_add_web_page: the asset ${from} does not exist")
  endif()
  set(${out_placement} "${from}@${to}" PARENT_SCOPE)
  set(${out_from} "${from}" PARENT_SCOPE)
endfunction()
