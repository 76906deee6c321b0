cmake_minimum_required(VERSION 3.25)
# Checks what the plug-in exports: every entry the host must find is there,
# and nothing else leaves the library.
#   cmake -DNM=<nm> -DPLUGIN=<libquillet.so> -P check_exports.cmake
if(NOT NM OR NOT PLUGIN)
  message(FATAL_ERROR "usage: cmake -DNM=nm -DPLUGIN=libquillet.so -P check_exports.cmake")
endif()

execute_process(COMMAND ${NM} -D --defined-only ${PLUGIN}
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed: ${err}")
endif()

# The entries that must be there: the server entry, the label operator entry
# and every handler of the registration table; nothing else may leave the
# library.
set(required OOCPSRV OOCPSRV_REVISION GCMSLabelObjOpCall
  ms_GetNumPeaks chro_GetNumPeaks NumRetResults GetMWItem GetIonItem GetClosestPeak
  GetPeakVal AddMWItem AddIonItem AddRetResult GetRetResult ClearRetResults LCMS_WriteResults
  LCMS_Description LCMS_GetRptOptions LCMS_SetRptOptions LCMS_GetRunOptions LCMS_SetRunOptions
  LCMS_SetPkAlign LCMS_GetPkAlign LCMS_Help)
# A variant's own exports (the older-host variant's dialog procedures).
if(EXTRA)
  list(APPEND required ${EXTRA})
endif()
set(allowed ${required})
# Markers every shared object carries.
set(linker _init _fini _edata _end __bss_start)

string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  # The address sanitizer marks each exported variable with an indicator,
  # and an unoptimised build keeps weak copies of the standard library's
  # inline functions (declared with default visibility there).
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] __odr_asan" OR line MATCHES "^[0-9a-fA-F]* *[WV] _ZN?K?St")
    continue()
  endif()
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(problems "")
foreach(name IN LISTS required)
  if(NOT name IN_LIST exported)
    string(APPEND problems "missing export: ${name}\n")
  endif()
endforeach()
foreach(name IN LISTS exported)
  if(NOT name IN_LIST allowed AND NOT name IN_LIST linker)
    string(APPEND problems "unexpected export: ${name}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
message(STATUS "exports: ${exported}")
