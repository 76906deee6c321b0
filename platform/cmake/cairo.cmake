# The cairo back end of the device contexts (PNG, SVG and PDF surfaces, the
# images of windows) and fontconfig, which picks the fonts: a module of the
# platform of its own, libplatform_cairo.so, opened the first time a
# picture, an image or a font is needed (src/gdi/cairo_module.hpp), so that
# a run that draws nothing loads neither cairo nor the X libraries it
# brings. It stands beside libplatform.so, in the build tree and installed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
file(GLOB PLATFORM_CAIRO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cairo/*.cpp)
add_library(platform_cairo MODULE ${PLATFORM_CAIRO_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/src/gdi/utf8_text.cpp)
target_include_directories(platform_cairo PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/cairo)
target_link_libraries(platform_cairo PRIVATE platform PkgConfig::CAIRO)
target_link_options(platform_cairo PRIVATE -Wl,--no-undefined)
quillet_warnings(platform_cairo)
install(TARGETS platform_cairo LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
