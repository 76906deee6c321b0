// Once a window has opened (a dialog or a plot), the toolkit and cairo share
// fontconfig, so its caches are kept to the end of the process instead of
// given back (see platform::gdi::KeepFontCachesAtExit); a sanitizer build's
// leak check is told so. Nothing else is excused.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
