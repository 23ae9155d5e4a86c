# The browser page: brannock.js, brannock.wasm and brannock.data (the designer data at /assets
# and the UI's fonts at their Debian paths, which the UI looks for), beside our own index.html.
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
# What the browser test reads of the game (controls, forms, the player's state).
target_sources(brannock PRIVATE ${CMAKE_CURRENT_LIST_DIR}/page_probe.cpp)
target_link_libraries(brannock PRIVATE nlohmann_json::nlohmann_json)
