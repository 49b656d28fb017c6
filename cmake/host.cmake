# Native part of the build: host tools, resources, the cross sub-build, tests.
include(ExternalProject)

set(TOOLS_DIR ${CMAKE_BINARY_DIR}/tools)
set(RES_DIR ${CMAKE_BINARY_DIR}/res)
set(HOST_FLAGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# YELTO_SANITIZE=ON builds everything native (host tools, host and end-to-end
# tests) with the address and undefined-behaviour sanitizers, and a report
# ends the run with a failure instead of going on. The engine's cross build
# is configured on its own (win32 below) and never sees these flags.
option(YELTO_SANITIZE "Build the host tools and tests with ASan and UBSan" OFF)
if(YELTO_SANITIZE)
  set(SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZE_FLAGS})
  add_link_options(${SANITIZE_FLAGS})
endif()

# Sources shared by the engine and the host tools: plain computation, no Windows.
# The loader and the whole compiler come along, with the language table, the
# item links and the texts and lists they read, so the assembler loads the
# image it wrote and reports what the engine's own compile walk drops and
# lists the steps it makes; the execution functions are stubs
# (tools/lib/host_exec_functions.cpp), the allocator is the C heap's
# (tools/lib/host_memory.cpp) and the media lists are counted by the compile
# check (tools/lib/program_compile.cpp).
set(SHARED_SOURCES base/lists.cpp base/text.cpp base/number_text.cpp base/current_language.cpp
    base/language_table.cpp base/value_lists.cpp base/rounding.cpp base/trigonometry.cpp
    code/compiled_code.cpp code/exec_functions.cpp image/element_ids.cpp image/kind_declarations.cpp
    image/image_loader.cpp image/image_texts.cpp image/image_media.cpp image/item_links.cpp image/item_reads.cpp
    image/list_records.cpp image/main_caption.cpp image/variable_lists.cpp image/image_check.cpp values/palette_rule.cpp
    values/lz_decode.cpp values/pixel_code.cpp values/value_handle.cpp values/sound_format.cpp)
list(TRANSFORM SHARED_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/)
file(GLOB COMPILER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/compiler/*.cpp)
list(APPEND SHARED_SOURCES ${COMPILER_SOURCES})
# The host tools' library: those shared sources and tools/lib (image writer,
# encoders, the assembler, the element reference).
file(GLOB TOOL_LIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/lib/*.cpp)
add_library(yltlib STATIC ${SHARED_SOURCES} ${TOOL_LIB_SOURCES})
target_include_directories(yltlib PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
target_compile_options(yltlib PUBLIC ${HOST_FLAGS})

function(host_tool name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE yltlib)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOOLS_DIR})
endfunction()

# Every tools/*.cpp is a host tool; the Windows programs among the tools are
# in tools/win32, built by the cross build (engine.cmake).
file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
foreach(src ${TOOL_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  host_tool(${name} ${src})
endforeach()

add_custom_command(
  OUTPUT ${RES_DIR}/cube.bin ${RES_DIR}/yelto.ico ${RES_DIR}/arrow.cur ${RES_DIR}/input.dlg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RES_DIR}
  COMMAND yltres ${RES_DIR}
  DEPENDS yltres
  COMMENT "Generating the colour cube, icon, cursor and input dialog")
add_custom_target(resources DEPENDS ${RES_DIR}/cube.bin)

ExternalProject_Add(win32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/win32
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DYELTO_OUT_DIR=${CMAKE_BINARY_DIR}
    -DYELTO_RES_DIR=${RES_DIR}
    -DGTEST_SRC=${GTEST_SRC}
  BUILD_ALWAYS 1
  INSTALL_COMMAND ""
  DEPENDS resources)

# The bundled program, bound into the engine.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/programs/bundled.ylt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/programs
  COMMAND yltimg ${CMAKE_BINARY_DIR}/programs/bundled.ylt
  DEPENDS yltimg)
add_custom_target(bundled ALL
  COMMAND yltbind ${CMAKE_BINARY_DIR}/yelto.exe ${CMAKE_BINARY_DIR}/programs/bundled.ylt
          ${CMAKE_BINARY_DIR}/bundled.exe
  DEPENDS win32 yltbind ${CMAKE_BINARY_DIR}/programs/bundled.ylt
  BYPRODUCTS ${CMAKE_BINARY_DIR}/bundled.exe)

# Native GoogleTest for the host-side and end-to-end tests.
add_library(gtest_host STATIC ${GTEST_SRC}/googletest/src/gtest-all.cc
            ${GTEST_SRC}/googletest/src/gtest_main.cc)
target_include_directories(gtest_host PUBLIC ${GTEST_SRC}/googletest/include
                           PRIVATE ${GTEST_SRC}/googletest)
find_package(Threads REQUIRED)
target_link_libraries(gtest_host PUBLIC Threads::Threads)

file(GLOB HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
add_executable(host_tests ${HOST_TEST_SOURCES})
target_link_libraries(host_tests PRIVATE yltlib gtest_host)
target_include_directories(host_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
target_compile_definitions(host_tests PRIVATE
  YELTO_BUILD_DIR="${CMAKE_BINARY_DIR}" YELTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(host_tests win32)

file(GLOB E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_executable(e2e_tests ${E2E_SOURCES})
target_link_libraries(e2e_tests PRIVATE yltlib gtest_host)
target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
target_compile_definitions(e2e_tests PRIVATE
  YELTO_BUILD_DIR="${CMAKE_BINARY_DIR}" YELTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(e2e_tests win32 yltbind)

file(GLOB UNIT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
include(cmake/tests.cmake)

# The benchmark's native loops (bench/run.sh builds it; not part of all).
add_executable(bench_native EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/native_loops.cpp)
target_compile_options(bench_native PRIVATE -O2 ${HOST_FLAGS})
set_target_properties(bench_native PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOOLS_DIR})
# The evaluator of the trigonometry's accuracy screen (bench/trig_screen.py).
add_executable(trig_screen EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/trig_screen.cpp)
target_link_libraries(trig_screen PRIVATE yltlib)
set_target_properties(trig_screen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOOLS_DIR})
