# brannock_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable; its cases are registered with CTest when the tests run.
include(GoogleTest)
# Tests never probe the internet: the start-up probe asks a closed port on the loopback address.
set(BRANNOCK_TEST_PROBE_URL "http://127.0.0.1:1/")
# Tests never touch a person's save: a run that names no data directory gets one in the build tree
# (XDG_DATA_HOME), never ~/.local/share/brannock.
set(BRANNOCK_TEST_DATA_HOME "${CMAKE_BINARY_DIR}/test-data-home")
function(brannock_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT
      "BRANNOCK_ASSETS=${BRANNOCK_ASSETS_DIR};BRANNOCK_PROBE_URL=${BRANNOCK_TEST_PROBE_URL};XDG_DATA_HOME=${BRANNOCK_TEST_DATA_HOME}")
endfunction()

# Adds every direct subfolder that has its own CMakeLists.txt, in name order, so that a new
# folder joins the build without editing its parent.
function(brannock_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
