# The cairo back end of the device contexts (PNG, SVG and PDF surfaces) and
# fontconfig, which picks the font for Chinese texts.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
target_link_libraries(platform PRIVATE PkgConfig::CAIRO)
