# The browser page: brannock.js, brannock.wasm and brannock.data (the designer data at /assets
# and the UI's fonts at their Debian paths, which the UI looks for), beside our own index.html,
# service worker, manifest and icons; the target brannock_page finishes it (content hashes,
# the offline file list, the files compressed ahead, see tools/web/package_page.mjs).
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(brannock PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['UTF8ToString']")
set_target_properties(brannock PROPERTIES SUFFIX ".js")
# A changed asset file packs the data again; a changed JavaScript part of a backend links again.
file(GLOB_RECURSE page_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/web/*.js)
set_property(TARGET brannock APPEND PROPERTY LINK_DEPENDS ${page_assets} ${page_scripts})
set(page_sources index.html service_worker.js manifest.webmanifest icon-192.png icon-512.png)
list(TRANSFORM page_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/page-files.json
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/package_page.mjs ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS brannock ${page_sources} ${CMAKE_SOURCE_DIR}/tools/web/package_page.mjs
  COMMENT "Finishing the browser page"
  VERBATIM)
add_custom_target(brannock_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/page-files.json)
# What the browser test reads of the game (controls, forms, the player's state).
target_sources(brannock PRIVATE ${CMAKE_CURRENT_LIST_DIR}/page_probe.cpp)
target_link_libraries(brannock PRIVATE nlohmann_json::nlohmann_json)
