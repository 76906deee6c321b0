# What the configuration found on the machine, and which package list of
# scripts/packages/ must install it. Every path a find call keeps in the
# cache is noted, when it is first seen, under the list of the part of the
# build being configured then: build-and-run for the compiler, the host and
# the plug-in, testing for the tests, benchmarks for the benchmarks. The test
# packages.lists_cover_the_configuration (tests/packages/) checks each
# against the Debian package that installed it, so a library or tool the
# build comes to need cannot be left out of its list unnoticed.
#
# A cache entry keeps the list it was first noted under: an entry that moves
# to another part of the build is noted anew in a fresh build folder. What a
# build folder had found before it noted its finds stays "unplaced" there.

# quillet_note_found(LIST): the cache's paths not noted yet belong to LIST.
function(quillet_note_found list)
  get_cmake_property(entries CACHE_VARIABLES)
  foreach(entry IN LISTS entries)
    get_property(type CACHE ${entry} PROPERTY TYPE)
    if(NOT type MATCHES "^(FILEPATH|PATH)$" OR DEFINED CACHE{QUILLET_FOUND_FOR_${entry}})
      continue()
    endif()
    set(QUILLET_FOUND_FOR_${entry} ${list} CACHE INTERNAL "The package list that installs ${entry}")
  endforeach()
endfunction()

# quillet_write_found(FILE): one line "LIST<tab>ENTRY<tab>PATH" for each
# noted entry that names a file or folder of the machine, outside the
# source and build folders; entries of install folders, and finds that
# found nothing, are left out.
function(quillet_write_found file)
  get_cmake_property(entries CACHE_VARIABLES)
  set(lines "")
  foreach(entry IN LISTS entries)
    if(NOT DEFINED CACHE{QUILLET_FOUND_FOR_${entry}} OR entry MATCHES "^CMAKE_INSTALL_")
      continue()
    endif()
    set(path "$CACHE{${entry}}")
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      continue()
    endif()
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" in_source)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" in_build)
    if(in_source OR in_build)
      continue()
    endif()
    string(APPEND lines "$CACHE{QUILLET_FOUND_FOR_${entry}}\t${entry}\t${path}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()
