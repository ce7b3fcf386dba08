# The WebAssembly build: emscripten's own toolchain file, then the libraries that
# scripts/web/build-libs.sh built from Debian's sources (it writes build/web-libs/libs.cmake).
if(NOT DEFINED EMSCRIPTEN_ROOT_PATH)
    find_program(PENNANTIA_EMCC emcc)
    if(NOT PENNANTIA_EMCC)
        message(FATAL_ERROR "emcc not found: run ./setup.sh --web")
    endif()
    execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE _em_root
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(EMSCRIPTEN_ROOT_PATH "${_em_root}")
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

# PENNANTIA_WEB_LIBS in the environment (as scripts/web/build-libs.sh reads it) wins.
if(DEFINED ENV{PENNANTIA_WEB_LIBS})
    set(PENNANTIA_WEB_LIBS "$ENV{PENNANTIA_WEB_LIBS}" CACHE PATH
        "Where scripts/web/build-libs.sh keeps the WebAssembly libraries" FORCE)
else()
    set(PENNANTIA_WEB_LIBS "${CMAKE_CURRENT_LIST_DIR}/../../build/web-libs" CACHE PATH
        "Where scripts/web/build-libs.sh keeps the WebAssembly libraries")
endif()
# Another library folder than the last configure's: every library found in the old one is
# looked up again (the cached results name its files), so the program links the new ones.
if(DEFINED _PENNANTIA_WEB_LIBS_USED AND NOT _PENNANTIA_WEB_LIBS_USED STREQUAL PENNANTIA_WEB_LIBS)
    get_cmake_property(_cached CACHE_VARIABLES)
    foreach(_var ${_cached})
        get_property(_value CACHE "${_var}" PROPERTY VALUE)
        string(FIND "${_value}" "${_PENNANTIA_WEB_LIBS_USED}/" _at)
        if(_var MATCHES "PENNANTIA_WEB_LIBS")
            continue()
        elseif(_at GREATER -1 OR _var MATCHES "^__pkg_config_")
            unset("${_var}" CACHE)
        endif()
    endforeach()
endif()
set(_PENNANTIA_WEB_LIBS_USED "${PENNANTIA_WEB_LIBS}" CACHE INTERNAL "")
if(NOT EXISTS "${PENNANTIA_WEB_LIBS}/libs.cmake")
    message(FATAL_ERROR "no WebAssembly libraries in ${PENNANTIA_WEB_LIBS}: run scripts/web/build-libs.sh")
endif()
include("${PENNANTIA_WEB_LIBS}/libs.cmake")

# The libraries' folders count as part of the target system, and only they: nothing of the
# host's /usr is found.
list(APPEND CMAKE_FIND_ROOT_PATH ${PENNANTIA_WEB_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${PENNANTIA_WEB_PREFIXES})
set(_pc "")
foreach(p ${PENNANTIA_WEB_PREFIXES})
    list(APPEND _pc "${p}/lib/pkgconfig" "${p}/share/pkgconfig")
endforeach()
string(REPLACE ";" ":" _pc "${_pc}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc}")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under node; this node's fetch() cannot read the .wasm from a file path.
find_program(PENNANTIA_NODE NAMES node nodejs)
if(PENNANTIA_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${PENNANTIA_NODE};--no-experimental-fetch")
endif()
