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
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvix_test_headers GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ORVIX_VECTOR_DIR="${ORVIX_VECTOR_DIR}" ORVIX_TABLE_DIR="${ORVIX_TABLE_DIR}"
                                             ORVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600 LABELS "${T_LABELS}" ${T_PROPERTIES})
endfunction()

# orvix_headers(TARGET PUBLIC|PRIVATE|INTERFACE [RECURSE] [FOLDER...]): the include folder of
# TARGET, in which the headers of the FOLDERs (beside this CMakeLists.txt unless named; with
# RECURSE their sub-folders too) stand under the paths the code spells them with, as in
# #include "engine/playback/session.h". A header is found only by the targets that link its
# library, so that the build refuses an include from a lower layer to a higher one.
function(orvix_headers target scope)
  cmake_parse_arguments(H "RECURSE" "" "" ${ARGN})
  set(folders ${H_UNPARSED_ARGUMENTS})
  if(NOT folders)
    set(folders .)
  endif()
  set(glob GLOB)
  if(H_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  set(staged ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${staged})
  foreach(folder IN LISTS folders)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE source)
    file(${glob} headers CONFIGURE_DEPENDS ${source}/*.h)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH spelled ${CMAKE_SOURCE_DIR} ${header})
      cmake_path(GET spelled PARENT_PATH parent)
      file(MAKE_DIRECTORY ${staged}/${parent})
      file(CREATE_LINK ${header} ${staged}/${spelled} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${staged})
endfunction()
