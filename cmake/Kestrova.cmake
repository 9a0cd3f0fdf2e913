# Build helpers shared by every folder: one static library per src/ folder,
# one test program per tests/ folder, one benchmark program per bench/ file.

# The build number shown in the log header: commits on the current branch.
execute_process(COMMAND git rev-list --count HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE KESTROVA_BUILD_NUMBER OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT KESTROVA_BUILD_NUMBER)
    set(KESTROVA_BUILD_NUMBER 0)
endif()

# The project's public page, named in the User-Agent of the app's web requests
# (the services ask callers to say who they are); empty leaves it out.
set(KESTROVA_HOMEPAGE "" CACHE STRING "The project's public page, for the User-Agent of web requests")

# The worker programs (the shelf's jobs, HTTP fetches) live in a libexec
# folder. The app finds them by their path relative to the app's own folder,
# the same in the build tree (the app is built in src/) as when installed.
set(KESTROVA_WORKER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kestrova)
file(RELATIVE_PATH KESTROVA_WORKER_DIR_FROM_APP ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kestrova)
cmake_path(SET KESTROVA_WORKER_BUILD_DIR NORMALIZE ${CMAKE_BINARY_DIR}/src/${KESTROVA_WORKER_DIR_FROM_APP})

set(KESTROVA_WARNINGS -Wall -Wextra -Wpedantic)

# A debug build links some sixty test and benchmark programs, each holding
# the libraries it tests: its debug information is packed in the objects and
# the programs, and the programs are not position independent (a PIE keeps a
# 24-byte relocation for every pointer the sanitizers store, a third of each
# program). Unpacked, the build folder outgrew the disk of a CI machine.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-gz)
    add_link_options(-Wl,--compress-debug-sections=zlib
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
# The null and alignment checks store a record for every pointer use, four
# fifths of a test file's data; a null pointer used still stops the test
# (AddressSanitizer's SEGV report) and x86-64 reads any alignment.
set(KESTROVA_SANITIZERS -fsanitize=address,undefined -fno-sanitize=null,alignment
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
if(KESTROVA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KESTROVA_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
    endif()
    # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
    set(KESTROVA_SANITIZE ON)
    list(APPEND KESTROVA_SANITIZERS -fsanitize=fuzzer-no-link)
endif()

function(kestrova_target_options target)
    target_compile_options(${target} PRIVATE ${KESTROVA_WARNINGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
    if(KESTROVA_SANITIZE)
        target_compile_options(${target} PRIVATE ${KESTROVA_SANITIZERS})
        target_link_options(${target} PRIVATE ${KESTROVA_SANITIZERS})
    endif()
endfunction()

# kestrova_library(<name> [DEPS <targets>...])
# Every .cpp/.h below the calling folder belongs to the library, so adding a
# file to a subsystem needs no edit here.
function(kestrova_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A subfolder with a CMakeLists.txt of its own is a library of its own.
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(file ${nested})
        get_filename_component(dir ${file} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${dir}/")
    endforeach()
    if(NOT sources)
        # A subsystem with no code yet still takes its place in the chain.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kestrova_target_options(${name})
endfunction()

# kestrova_tests(<folder> LIBS <targets>...)
# One gtest program per tests/ folder; ctest runs each test suite (fixture) of
# it in a process of its own, labelled with the folder. A process per suite
# keeps suites from sharing state while sparing the second or so that every
# sanitized process start costs; the suites are listed when ctest starts
# (cmake/ListTestSuites.cmake), so adding a suite needs no edit here.
function(kestrova_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    if(NOT sources)
        return()
    endif()
    set(exe ${folder}_tests)
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE kestrova_testmain ${ARG_LIBS})
    kestrova_target_options(${exe})
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
    file(GENERATE OUTPUT ${include} CONTENT
"set(KESTROVA_TEST_EXE [==[$<TARGET_FILE:${exe}>]==])
set(KESTROVA_TEST_LABEL ${folder})
set(KESTROVA_TEST_LISTING [==[${listing}]==])
set(KESTROVA_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# kestrova_display_test(<script>)
# Display tests are shell scripts that start the real binary under Xvfb. At
# load 25 the longer ones (a dozen app starts, six games, a 10 MB note) take
# 280 to 320 s; every wait inside has its own deadline.
function(kestrova_display_test script)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME display.${name}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} $<TARGET_FILE:kestrova> ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set_tests_properties(display.${name} PROPERTIES LABELS display TIMEOUT 600)
endfunction()
