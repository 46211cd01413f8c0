# The web build's configuration, included by the top-level CMakeLists.txt under emcmake.
# The libraries come from tools/setup_web.sh, built once into a cache folder (its prefix is
# WUMBLERS_WEB_PREFIX); the app's own code is the desktop's, with engine/web/ standing in
# for libcurl and the desktop main loop. No tests here: the browser test (tests/web/) runs
# from the desktop build's test command.
set(WUMBLERS_WEB_PREFIX "$ENV{HOME}/.cache/wumblers-web/prefix" CACHE PATH
    "The web libraries' prefix (tools/setup_web.sh prints it)")
set(_p ${WUMBLERS_WEB_PREFIX})
if(NOT EXISTS ${_p}/lib/libSDL2.a OR NOT EXISTS ${_p}/lib/libsqlite3.a)
  message(FATAL_ERROR "No web libraries in ${_p}: run tools/setup_web.sh")
endif()

# Exceptions are caught (a content error ends its step, never the app). web/compat gives
# emscripten's older libc++ the standard <coroutine>.
add_compile_options(-Wall -Wextra -fexceptions -Wno-deprecated-experimental-coroutine -sUSE_SDL=0)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_link_options(-fexceptions)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${_p}/include
  INTERFACE_LINK_LIBRARIES ${_p}/lib/libsqlite3.a)

# The target name the desktop build gets from pkg-config, so engine/sdl links it unchanged.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/SDL2;${_p}/include"
  INTERFACE_LINK_LIBRARIES "${_p}/lib/libSDL2_mixer.a;${_p}/lib/libSDL2_ttf.a;${_p}/lib/libSDL2_image.a;${_p}/lib/libSDL2.a;${_p}/lib/libfreetype.a;${_p}/lib/libopusfile.a;${_p}/lib/libopus.a;${_p}/lib/libogg.a")
set(SDL2_FOUND TRUE)

# nlohmann/json is header-only: the system's copy, seen without the rest of /usr/include.
set(_json_include ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${_json_include})
if(NOT EXISTS ${_json_include}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${_json_include}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_json_include})

set(WUMBLERS_ASSETS_DIR ${CMAKE_SOURCE_DIR}/assets)
set(WUMBLERS_GENERATED_ASSETS_DIR ${CMAKE_BINARY_DIR}/generated-assets)

add_subdirectory(tools)  # the generated assets only
add_subdirectory(po)     # the translations, compiled into the generated assets
add_subdirectory(engine)
add_subdirectory(src)
