#pragma once
// The module's back ends and fonts, as its entry hands them out.
#include <memory>
#include <string>

#include "gdi/backend.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

std::unique_ptr<Backend> MakeFileSurface(SurfaceKind kind, const std::string& path, int width, int height);
std::unique_ptr<Backend> MakeDocument(const std::string& path, int width, int height);
std::unique_ptr<Backend> MakeImage(int width, int height);
// cairo's and fontconfig's caches stay to the end of the process.
void KeepCachesAtExit();
// The module is in use (its fonts set up, whether or not a surface is ever
// made): the caches are given back when it goes, unless they are kept.
void UseCaches();
// The first of the usual CJK families that fontconfig really has; "" when none.
std::string CjkFamily();

}  // namespace platform::gdi
