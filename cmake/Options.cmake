# Warnings, sanitizers and the helpers every folder uses.

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(ORVIX_WERROR)
  add_compile_options(-Werror)
endif()

if(ORVIX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ORVIX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ORVIX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ORVIX_SANITIZE must be empty, address or thread")
endif()

# orvix_test(NAME SOURCES... LIBS libs... [LABELS labels...] [PROPERTIES name value...]): one
# GoogleTest executable, registered with CTest; threaded tests carry the label `threads`. The
# PROPERTIES are further CTest properties of every test in it.
# Tests run from the repository root.
function(orvix_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ORVIX_VECTOR_DIR="${ORVIX_VECTOR_DIR}" ORVIX_TABLE_DIR="${ORVIX_TABLE_DIR}"
                                             ORVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" ${T_PROPERTIES})
endfunction()
