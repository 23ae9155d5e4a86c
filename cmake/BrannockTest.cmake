# brannock_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIER unit|integration|window])
# One GoogleTest executable; its cases are registered with CTest when the tests run, labelled
# with their tier (ctest -L unit, -LE window). Without TIER a test under tests/integration or
# tests/app is an integration test and any other a unit test; a window test's cases are also
# named "window.<Suite>.<Case>", so that ctest -E window leaves them out too.
include(GoogleTest)
# Tests never probe the internet: the start-up probe asks a closed port on the loopback address.
set(BRANNOCK_TEST_PROBE_URL "http://127.0.0.1:1/")
# Tests never touch a person's save: a run that names no data directory gets one in the build tree
# (XDG_DATA_HOME), never ~/.local/share/brannock.
set(BRANNOCK_TEST_DATA_HOME "${CMAKE_BINARY_DIR}/test-data-home")
function(brannock_test name)
  cmake_parse_arguments(ARG "" "TIER" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIER)
    brannock_test_tier(ARG_TIER)
  endif()
  set(prefix "")
  if(ARG_TIER STREQUAL "window")
    set(prefix "window.")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${prefix}"
    PROPERTIES LABELS ${ARG_TIER} ENVIRONMENT
      "BRANNOCK_ASSETS=${BRANNOCK_ASSETS_DIR};BRANNOCK_PROBE_URL=${BRANNOCK_TEST_PROBE_URL};XDG_DATA_HOME=${BRANNOCK_TEST_DATA_HOME}")
endfunction()

# The tier of the tests of the current folder: integration under tests/integration and
# tests/app (they run the game or its whole scene), unit elsewhere.
function(brannock_test_tier out)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(here MATCHES "^tests/(integration|app)(/|$)")
    set(${out} integration PARENT_SCOPE)
  else()
    set(${out} unit PARENT_SCOPE)
  endif()
endfunction()

# Labels the plain CTest tests (add_test) of the current folder that have no label yet with the
# folder's tier; call it at the end of a folder's CMakeLists.txt.
function(brannock_label_plain_tests)
  brannock_test_tier(tier)
  get_directory_property(tests TESTS)
  foreach(test ${tests})
    get_test_property(${test} LABELS labels)
    if(NOT labels)
      set_tests_properties(${test} PROPERTIES LABELS ${tier})
    endif()
  endforeach()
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
