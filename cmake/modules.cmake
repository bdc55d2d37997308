# Our own code is linked into each program, with hidden visibility: a program loads only the
# system libraries it uses and binds none of our symbols at start-up.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Our libraries are object libraries. Components register themselves from static initialisers,
# which an archive would drop when nothing else in their file is referenced, so a program links
# every object of the libraries it uses; CMake hands a program only the objects of the libraries
# it names itself, so bramble_link names the whole closure.
function(bramble_link target scope)
  get_target_property(_type ${target} TYPE)
  set(_items ${ARGN})
  if(_type STREQUAL "EXECUTABLE")
    set(_todo ${ARGN})
    while(_todo)
      list(POP_FRONT _todo item)
      get_property(_deps GLOBAL PROPERTY BRAMBLE_DEPS_${item})
      foreach(dep IN LISTS _deps)
        if(NOT dep IN_LIST _items)
          list(APPEND _items ${dep})
          list(APPEND _todo ${dep})
        endif()
      endforeach()
    endwhile()
  endif()
  target_link_libraries(${target} ${scope} ${_items})
endfunction()

# A library made of every .cpp under a folder, tests and test kits left out, so that new files
# join the build without editing lists.
function(bramble_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER _src EXCLUDE REGEX "/testing/")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER _src EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT _src)
    # Nothing built here yet: a header-only library keeps dependants linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL PROPERTY BRAMBLE_DEPS_${name} ${ARG_DEPS})
    return()
  endif()
  add_library(${name} OBJECT ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL PROPERTY BRAMBLE_DEPS_${name} ${ARG_DEPS})
endfunction()

# A test kit: every .cpp under <dir>/testing but the test programs' main (see bramble_tests).
function(bramble_test_kit name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _kit CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/testing/*.cpp)
  list(FILTER _kit EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER _kit EXCLUDE REGEX "/test_main\\.cpp$")
  if(NOT _kit)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} GTest::gtest)
    set_property(GLOBAL PROPERTY BRAMBLE_DEPS_${name} ${ARG_DEPS})
    return()
  endif()
  add_library(${name} OBJECT ${_kit})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest)
  set_property(GLOBAL PROPERTY BRAMBLE_DEPS_${name} ${ARG_DEPS})
endfunction()

# The main of every test program: it holds each test to the error lines it declares.
function(bramble_test_main)
  add_library(bramble_test_main OBJECT ${CMAKE_SOURCE_DIR}/engine/testing/test_main.cpp)
  target_link_libraries(bramble_test_main PUBLIC engine_testing GTest::gtest GTest::gmock)
  set_property(GLOBAL PROPERTY BRAMBLE_DEPS_bramble_test_main engine_testing)
endfunction()

# One test program for every *_test.cpp under a folder, registered with CTest case by case.
function(bramble_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name} ${_tests})
  bramble_link(${name} PRIVATE ${ARG_DEPS} bramble_test_main GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
