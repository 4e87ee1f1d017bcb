# qrk_library(NAME DEPS...): a static library of every .cpp in the current folder
# (sub-folders excluded), with the repository root on the include path.
function(qrk_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# qrk_test(NAME SOURCES... LIBS libs... [LABELS labels...] [PROPERTIES props...]): a
# GoogleTest program registered with CTest, its tests with the given labels and test
# properties. The tests run with the play directory in QRK_PLAY_DIR and the sources in
# QRK_SOURCE_DIR.
function(qrk_test name)
  cmake_parse_arguments(T "" "" "LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QRK_PLAY_DIR="${QRK_PLAY_DIR}" QRK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QRK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QRK_PLAY_DIR=${QRK_PLAY_DIR}" ${labels} ${T_PROPERTIES})
endfunction()
