# Installs the build into a fresh prefix and runs the example from there:
# the installed quillet-host must find the installed plug-in on its own.
# The example and the help pages are the installed ones too.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P run_installed_example.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE install_errors)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_errors}")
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
foreach(written lcms-run.png lcms-run-results.ini)
  if(NOT EXISTS ${run_dir}/${written})
    message(FATAL_ERROR "the example wrote no ${written}")
  endif()
endforeach()
