# The page, included by src/app/CMakeLists.txt in the web build: wumblers.js and .wasm, the
# packaged assets (wumblers.data), index.html with its script, the manifest, the icons (PNG
# drawn from the SVG icon) and the service worker, all in ${CMAKE_BINARY_DIR}/site, the folder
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
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_wumblers_control,_wumblers_play,_wumblers_full_screen,_wumblers_language_loaded"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--js-library ${_web}/library.js"
  "SHELL:--preload-file ${WUMBLERS_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${WUMBLERS_GENERATED_ASSETS_DIR}@/generated-assets"
  "SHELL:--preload-file ${_fonts}/Andika-Regular.ttf@${_fonts}/Andika-Regular.ttf"
  "SHELL:--preload-file ${_fonts}/Andika-Bold.ttf@${_fonts}/Andika-Bold.ttf"
  "--exclude-file=*.md"
  "--exclude-file=*.stamp"
  # Each language's voices and texts: a package of their own, below.
  "--exclude-file=*/AdultVoice/*.lproj"
  "--exclude-file=*/ChildVoice/*.lproj"
  "--exclude-file=*/Locale/*.mo")
set_property(TARGET wumblers APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js ${_web}/library.js)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_icon ${CMAKE_SOURCE_DIR}/data/org.wumblers.Wumblers.svg)
set(_pngs icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM _pngs PREPEND ${_site}/ OUTPUT_VARIABLE _png_files)
add_custom_command(
  OUTPUT ${_png_files}
  COMMAND ${Python3_EXECUTABLE} ${_web}/icons.py ${_icon} ${_site}
  DEPENDS ${_web}/icons.py ${_icon}
  COMMENT "Drawing the page's icons"
  VERBATIM)
add_custom_target(web_icons DEPENDS ${_png_files})

# Each language's voices and texts in a package of its own, lang-<code>.data with its loader
# lang-<code>.js, which the page fetches for the language in use (English's has the voices
# only: its texts are the code's).
set(_voices ${WUMBLERS_GENERATED_ASSETS_DIR}/Wumblers/Menu/voice)
set(_voices_at /generated-assets/Wumblers/Menu/voice)
file(GLOB _translations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(_languages en)
foreach(_po ${_translations})
  get_filename_component(_code ${_po} NAME_WE)
  list(APPEND _languages ${_code})
endforeach()
set(_language_files)
foreach(_code ${_languages})
  set(_preload ${_voices}/AdultVoice/${_code}.lproj@${_voices_at}/AdultVoice/${_code}.lproj
               ${_voices}/ChildVoice/${_code}.lproj@${_voices_at}/ChildVoice/${_code}.lproj)
  if(NOT _code STREQUAL "en")
    list(APPEND _preload ${WUMBLERS_GENERATED_ASSETS_DIR}/Locale/${_code}.mo@/generated-assets/Locale/${_code}.mo)
  endif()
  add_custom_command(
    OUTPUT ${_site}/lang-${_code}.data ${_site}/lang-${_code}.js
    COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${_site}/lang-${_code}.data
            --preload ${_preload} --js-output=${_site}/lang-${_code}.js
    DEPENDS generated_assets catalogues ${CMAKE_SOURCE_DIR}/po/wumblers.pot
    WORKING_DIRECTORY ${_site}
    COMMENT "Packing the ${_code} voices and texts"
    VERBATIM)
  list(APPEND _language_files ${_site}/lang-${_code}.data ${_site}/lang-${_code}.js)
endforeach()
add_custom_target(web_languages DEPENDS ${_language_files})

# The page's own files, then the service worker that keeps them all (a new version whenever
# any of them changes).
set(_page_files ${_web}/index.html ${_web}/manifest.webmanifest)
add_custom_command(
  OUTPUT ${_site}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page_files} ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_icon} ${_site}/icon.svg
  COMMAND ${CMAKE_COMMAND} -DSITE=${_site} -DWEB=${_web} "-DLANGUAGES=${_languages}" -P ${_web}/site.cmake
  DEPENDS wumblers web_icons web_languages ${_page_files} ${_icon} ${_web}/page.js ${_web}/sw.js.in
          ${_web}/site.cmake
  COMMENT "Writing the page's service worker"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${_site}/sw.js)
