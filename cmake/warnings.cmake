# Every target of ours warns alike. The warnings are errors in the presets
# that CI and developers use (QUILLET_WERROR), not in a plain `cmake -B build`,
# where a newer compiler's new warning must not stop a user's build.
function(quillet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)
  if(QUILLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
