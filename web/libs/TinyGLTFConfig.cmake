# TinyGLTF for the browser: Debian's single header (copied into the web
# dependencies' prefix by scripts/web-deps), its implementation compiled here.
if(NOT TARGET TinyGLTF::TinyGLTF)
  add_library(vantor_web_tinygltf STATIC ${CMAKE_CURRENT_LIST_DIR}/tinygltf.cpp)
  target_include_directories(vantor_web_tinygltf SYSTEM PUBLIC ${VANTOR_WEB_DEPS}/include)
  add_library(TinyGLTF::TinyGLTF ALIAS vantor_web_tinygltf)
endif()
set(TinyGLTF_FOUND TRUE)
