# RapidJSON for the browser: Debian's headers, copied into the web dependencies' prefix.
set(RAPIDJSON_INCLUDE_DIRS ${VANTOR_WEB_DEPS}/include)
set(RapidJSON_FOUND TRUE)
