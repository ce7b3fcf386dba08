# Flags of the WebAssembly build (included by the top CMakeLists under emscripten).
# C++ exceptions are on in both compile and link: the engine reports bad data by throwing.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# SDL2_ttf's pkg-config file names freetype only among its private requirements, which a
# static link needs as well.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
set_property(TARGET PkgConfig::SDL2_TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES
    PkgConfig::FREETYPE)

# pennantia_web_test(TARGET): a test program that runs under node on the real file system
# (temporary folders, the source tree's content/) and passes its exit code on.
function(pennantia_web_test target)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
