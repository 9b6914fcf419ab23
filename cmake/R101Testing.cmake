# r101_add_test(NAME SOURCES... LIBS layer... [fixtures...]): one QtTest executable that links the
# layer it tests (and the fixtures it uses), registered with CTest and run without a display; GUI
# tests use Qt's offscreen platform. Each test keeps what the module remembers for a user (QSettings
# under XDG_CONFIG_HOME) in a folder of its own, never in the real user's.
function(r101_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LIBS)
    message(FATAL_ERROR "r101_add_test(${name}): name the layer it tests with LIBS")
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;R101_SOURCE_DIR=${PROJECT_SOURCE_DIR};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config"
    TIMEOUT 300)
endfunction()
