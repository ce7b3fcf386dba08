# Flags of the WebAssembly build (included by the top CMakeLists under emscripten).
# C++ exceptions are on in both compile and link: the engine reports bad data by throwing.
add_compile_options(-fexceptions)
# libc++ 13 has coroutines only as <experimental/coroutine> (engine/core/coroutine.hpp), which
# clang 14 marks as going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# The same files from any checkout: no folder of this machine's is written into the program.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")

# pennantia_web_test(TARGET): a test program that runs under node on the real file system
# (temporary folders, the source tree's content/) and passes its exit code on.
function(pennantia_web_test target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1
        "--pre-js=${CMAKE_SOURCE_DIR}/cmake/web/node_environment.js")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${CMAKE_SOURCE_DIR}/cmake/web/node_environment.js)
endfunction()
