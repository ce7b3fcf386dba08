# Helpers shared by every folder's CMakeLists. Sources are picked up by glob so that a new
# file needs no edit here; re-run cmake (CONFIGURE_DEPENDS does it for you) after adding one.

# pennantia_library(NAME DIR [DEPS targets...] [EXCLUDE regex])
# A static library of every .cpp below DIR (an INTERFACE library while DIR has none).
function(pennantia_library name dir)
    cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# The flags every test program and the shared precompiled header are built with (they must
# match for the header to be used).
function(pennantia_test_compile_options target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    # _REENTRANT: SDL's pkg-config flags define it for the programs that link SDL, and a macro
    # defined on one side only makes the compiler skip the shared header; defined everywhere,
    # every test program uses it (glibc gives the macro no meaning of its own any more).
    target_compile_definitions(${target} PRIVATE
        PENNANTIA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        PENNANTIA_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content"
        _REENTRANT)
    if(CMAKE_BUILD_TYPE MATCHES "Release|RelWithDebInfo")
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()

# pennantia_tests(NAME DIR DEPS targets...)
# One GoogleTest program of every *_test.cpp below tests/DIR, registered with CTest.
function(pennantia_tests name dir)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp")
    file(GLOB_RECURSE support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/support/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${support})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} pennantia_test_support GTest::gtest GTest::gtest_main)
    # Test files are template-heavy and cost most of the build: parse GoogleTest once for all
    # the test programs (one precompiled header, reused), and compile them at -O1 (after the
    # build type's flags, so it wins) — the code under test keeps the build type's optimisation.
    pennantia_test_compile_options(${name})
    if(NOT TARGET pennantia_test_pch)
        set(pch_source "${CMAKE_BINARY_DIR}/generated/pennantia_test_pch.cpp")
        # Written once: rewriting it at every configure would rebuild it every time.
        if(NOT EXISTS "${pch_source}")
            file(WRITE "${pch_source}" "// Compiles the test programs' shared precompiled header.\n")
        endif()
        add_library(pennantia_test_pch OBJECT "${pch_source}")
        target_link_libraries(pennantia_test_pch PRIVATE GTest::gtest)
        pennantia_test_compile_options(pennantia_test_pch)
        target_precompile_headers(pennantia_test_pch PRIVATE <gtest/gtest.h> <string> <vector>
            <memory> <functional> <algorithm>)
    endif()
    target_precompile_headers(${name} REUSE_FROM pennantia_test_pch)
    if(EMSCRIPTEN)
        pennantia_web_test(${name})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# pennantia_private_link(TARGET libs...): links libs privately once TARGET has sources.
function(pennantia_private_link target)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        target_link_libraries(${target} INTERFACE ${ARGN})
    else()
        target_link_libraries(${target} PRIVATE ${ARGN})
    endif()
endfunction()
