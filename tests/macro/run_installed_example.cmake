# Installs the build into a fresh prefix as the README does (stripped) and
# runs the example from there: the installed quillet-host must find the
# installed plug-in on its own. The example, the help pages and the macros
# INCLUDE finds are the installed ones too. The installed programs and
# libraries carry no debug information. The contract headers must compile
# from the installed include folder alone.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DCXX=... -DREADELF=... -P run_installed_example.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE install_errors)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_errors}")
endif()
file(GLOB_RECURSE installed_libraries ${PREFIX}/lib*/*.so)
foreach(binary ${PREFIX}/bin/quillet-host ${installed_libraries})
  execute_process(COMMAND ${READELF} --section-headers --wide ${binary}
                  RESULT_VARIABLE read OUTPUT_VARIABLE sections ERROR_VARIABLE read_errors)
  if(NOT read EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${binary}: ${read_errors}")
  endif()
  if(sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "${binary} was installed with its debug information")
  endif()
endforeach()
if(NOT installed_libraries)
  message(FATAL_ERROR "no libraries installed under ${PREFIX}")
endif()

set(run_dir ${PREFIX}/run)
file(MAKE_DIRECTORY ${run_dir})
set(example ${PREFIX}/share/quillet/examples/lcms-run.mac)
set(help_dir ${PREFIX}/share/quillet/help/)
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${example} --ini-dir ${run_dir} --set _INSTNUM=1
                        "--set=_HELPPATH$=${help_dir}"
                WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed quillet-host exited ${ran}\n${out}\n${err}")
endif()
if(NOT out MATCHES "\nDone\\.\n$")
  message(FATAL_ERROR "the example did not run to its end:\n${out}")
endif()
if(NOT err MATCHES "help: ${help_dir}commands\\.md \\(contents")
  message(FATAL_ERROR "the help request did not find the installed help:\n${err}")
endif()
foreach(written lcms-run.png lcms-run-peaks.csv lcms-run-results.ini)
  if(NOT EXISTS ${run_dir}/${written})
    message(FATAL_ERROR "the example wrote no ${written}")
  endif()
endforeach()

# A macro INCLUDEs the installed host's own macros (share/quillet/macros).
file(WRITE ${run_dir}/include-check.mac "INCLUDE \"names.mac\"\nPRINT STEM$(\"runs/QC-03.mzML\")\n")
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${run_dir}/include-check.mac WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out STREQUAL "QC-03\n")
  message(FATAL_ERROR "the installed host did not include its own names.mac (exit ${ran}):\n${out}\n${err}")
endif()

# The installed processing example finds the installed processing macro and
# its run, and finds every compound within the goals.
file(COPY ${PREFIX}/share/quillet/examples/korvane.ini DESTINATION ${run_dir})
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${PREFIX}/share/quillet/examples/lcms-process.mac
                        --ini-dir ${run_dir} --set _INSTNUM=1
                WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT out MATCHES "\n5 of 5 masses found within the goals\n")
  message(FATAL_ERROR "the installed processing example did not find its compounds (exit ${ran}):\n${out}\n${err}")
endif()
# A macro elsewhere INCLUDEs the installed processing macro by its name.
file(WRITE ${run_dir}/process-check.mac
     "INCLUDE \"lcms-process.mac\"\nCALL PROCESSRUN(\"${PREFIX}/share/quillet/examples/data/protein-mix.mzML\", \"by-name\")\n")
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${run_dir}/process-check.mac --ini-dir ${run_dir}
                WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${run_dir}/by-name-results.ini OR NOT EXISTS ${run_dir}/by-name.png)
  message(FATAL_ERROR "the installed host did not process a run with its own lcms-process.mac (exit ${ran}):\n${out}\n${err}")
endif()

# The installed report macro prints a report of the installed example's
# tables.
set(tables ${PREFIX}/share/quillet/examples/data)
file(WRITE ${run_dir}/report-check.mac
     "INCLUDE \"lcms-report.mac\"\nLOADCGRAM tic, \"${tables}/ms-tic-peaks.csv\", \"${tables}/ms-tic-trace.csv\"\n"
     "LOADCGRAM lc, \"${tables}/uv-254nm-peaks.csv\"\nADDRETRESULT tic, 6.421, 695000\n"
     "LCMSSetRptOptions 1, [0, 0, 1, 1, 0, 1, 30, 0], 0\nCALL PRINTREPORT(\"installed\")\n")
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${run_dir}/report-check.mac WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0 OR NOT EXISTS ${run_dir}/installed-report.pdf)
  message(FATAL_ERROR "the installed host did not print a report with its own lcms-report.mac (exit ${ran}):\n${out}\n${err}")
endif()

file(GLOB contract_headers ${PREFIX}/include/hostapi/*.hpp)
if(NOT contract_headers)
  message(FATAL_ERROR "no contract headers installed in ${PREFIX}/include/hostapi")
endif()
foreach(header ${contract_headers})
  get_filename_component(name ${header} NAME)
  file(WRITE ${run_dir}/include-${name}.cpp "#include \"hostapi/${name}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${PREFIX}/include ${run_dir}/include-${name}.cpp
                  RESULT_VARIABLE compiled ERROR_VARIABLE compile_errors)
  if(NOT compiled EQUAL 0)
    message(FATAL_ERROR "the installed hostapi/${name} does not compile on its own:\n${compile_errors}")
  endif()
endforeach()
