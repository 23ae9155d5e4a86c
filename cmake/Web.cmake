# The browser build (Emscripten). The C++ libraries come from tools/web/build-libs.sh, which
# builds them once per machine from Debian's source packages into a cache outside the clone;
# BRANNOCK_WEB_LIBS names that folder. This file gives them the names the native build finds
# them by, so the folders' CMakeLists stay the same: Bullet's libraries, the stb codecs, the
# ImGui package (through its pkg-config file) and the JSON headers.
set(BRANNOCK_WEB_LIBS "$ENV{BRANNOCK_WEB_LIBS}" CACHE PATH "Libraries built by tools/web/build-libs.sh")
if(NOT EXISTS "${BRANNOCK_WEB_LIBS}/.complete")
  message(FATAL_ERROR "The web build needs its libraries: run tools/web/build-libs.sh and pass the folder "
                      "it prints as BRANNOCK_WEB_LIBS (tools/web/build.sh does both).")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${BRANNOCK_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${BRANNOCK_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# pkg-config's answer for ImGui is cached with the folder it named: asked again each time, so a
# build tree follows a rebuilt library folder instead of linking the one before.
unset(__pkg_config_checked_IMGUI CACHE)

# Header-only JSON from Debian's package, without the rest of the host's /usr/include.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
file(CREATE_LINK /usr/include/nlohmann "${web_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")

# What CMake's FindBullet would find, set outright so a rebuilt library folder is followed.
set(BULLET_INCLUDE_DIR "${BRANNOCK_WEB_LIBS}/include/bullet" CACHE PATH "" FORCE)
foreach(part DYNAMICS COLLISION MATH SOFTBODY)
  set(name_DYNAMICS BulletDynamics)
  set(name_COLLISION BulletCollision)
  set(name_MATH LinearMath)
  set(name_SOFTBODY BulletSoftBody)
  set(BULLET_${part}_LIBRARY "${BRANNOCK_WEB_LIBS}/lib/lib${name_${part}}.a" CACHE FILEPATH "" FORCE)
endforeach()

foreach(lib LinearMath BulletCollision BulletDynamics stb)
  add_library(${lib} STATIC IMPORTED GLOBAL)
  set_target_properties(${lib} PROPERTIES IMPORTED_LOCATION "${BRANNOCK_WEB_LIBS}/lib/lib${lib}.a")
endforeach()
target_include_directories(stb SYSTEM INTERFACE "${BRANNOCK_WEB_LIBS}/include")

# Emscripten's C++ library has coroutines under <experimental/coroutine> only.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")

# C++ exceptions are caught (every component callback runs under a catch), as WebAssembly
# exceptions, like the libraries (tools/web/build-libs.sh).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
