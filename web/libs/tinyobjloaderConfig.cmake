# tinyobjloader for the browser: Debian's single header, its implementation compiled here.
if(NOT TARGET tinyobjloader::tinyobjloader)
  add_library(vantor_web_tinyobjloader STATIC ${CMAKE_CURRENT_LIST_DIR}/tinyobjloader.cpp)
  target_include_directories(vantor_web_tinyobjloader SYSTEM PUBLIC
    $<BUILD_INTERFACE:${VANTOR_WEB_DEPS}/include>)
  add_library(tinyobjloader::tinyobjloader ALIAS vantor_web_tinyobjloader)
endif()
set(tinyobjloader_FOUND TRUE)
