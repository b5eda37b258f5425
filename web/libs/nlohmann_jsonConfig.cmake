# nlohmann-json for the browser: Debian's headers, copied into the web dependencies' prefix.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VANTOR_WEB_DEPS}/include)
endif()
set(nlohmann_json_FOUND TRUE)
