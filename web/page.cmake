# The page, included by src/app/CMakeLists.txt in the web build: wumblers.js and .wasm, the
# packaged assets (wumblers.data) and index.html, all in ${CMAKE_BINARY_DIR}/site, the folder
# to publish.
set(_site ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_SOURCE_DIR}/web)
add_executable(wumblers main_web.cpp)
target_link_libraries(wumblers PRIVATE wumblers_app)
add_dependencies(wumblers generated_assets catalogues)
set_target_properties(wumblers PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${_site})
# The fonts go where the renderer looks for them on Debian.
set(_fonts /usr/share/fonts/truetype/andika)
target_link_options(wumblers PRIVATE
  -sUSE_SDL=0
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=128MB
  -sEXIT_RUNTIME=0
  -lidbfs.js
  # Runtime functions that SDL2's inline JavaScript calls, and ENV for web/pre.js.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/sdl_runtime_functions.json"
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_wumblers_control"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--preload-file ${WUMBLERS_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${WUMBLERS_GENERATED_ASSETS_DIR}@/generated-assets"
  "SHELL:--preload-file ${_fonts}/Andika-Regular.ttf@${_fonts}/Andika-Regular.ttf"
  "SHELL:--preload-file ${_fonts}/Andika-Bold.ttf@${_fonts}/Andika-Bold.ttf"
  "--exclude-file=*.md"
  "--exclude-file=*.stamp")
set_property(TARGET wumblers APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js)
add_custom_command(TARGET wumblers POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/index.html ${_site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/org.wumblers.Wumblers.svg ${_site}/icon.svg
  VERBATIM)
