# Common compile flags and helpers for every target of the tree.

add_compile_options(-Wall -Wextra)

if(VL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# vl_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT])
# One GoogleTest executable; its cases are registered with CTest one by one. With QT, its main
# makes a QApplication first (tests/support: vl_test_main) and widgets run headless.
function(vl_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vl_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  # The environment goes through env(1): gtest_discover_tests splits a list given as the
  # ENVIRONMENT property, so that only its first variable would reach the test.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;VL_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};VL_SHARED_DIR=${PROJECT_SOURCE_DIR}/../shared")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, so that a new folder needs no edit
# of its parent. Target names are global: order between folders does not matter to linking.
function(vl_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
