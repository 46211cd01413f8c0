# Run as a script (cmake -P) after the page is linked: writes page.js with the languages
# there are packages of, and the service worker of the site folder SITE, with the version of
# the files it keeps (a digest of their contents, the language packages' too) in its cache's
# name, so that any change of any of them is a new version.
#   cmake -DSITE=... -DWEB=web -DLANGUAGES="en;it;..." -P web/site.cmake
list(JOIN LANGUAGES "\", \"" _quoted)
set(WUMBLERS_LANGUAGES "\"${_quoted}\"")
configure_file(${WEB}/page.js ${SITE}/page.js @ONLY)

set(_files index.html page.js wumblers.js wumblers.wasm wumblers.data manifest.webmanifest icon.svg
    icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png apple-touch-icon.png)
set(_digests "")
set(_list "\"./\"")
foreach(_file ${_files})
  if(NOT EXISTS ${SITE}/${_file})
    message(FATAL_ERROR "${SITE}/${_file} is missing")
  endif()
  file(SHA256 ${SITE}/${_file} _digest)
  string(APPEND _digests "${_file}:${_digest}\n")
  string(APPEND _list ", \"${_file}\"")
endforeach()
foreach(_code ${LANGUAGES})
  foreach(_file lang-${_code}.js lang-${_code}.data)
    file(SHA256 ${SITE}/${_file} _digest)
    string(APPEND _digests "${_file}:${_digest}\n")
  endforeach()
endforeach()
string(SHA256 _version "${_digests}")
string(SUBSTRING ${_version} 0 16 WUMBLERS_SITE_VERSION)
set(WUMBLERS_SITE_FILES ${_list})
configure_file(${WEB}/sw.js.in ${SITE}/sw.js @ONLY)
