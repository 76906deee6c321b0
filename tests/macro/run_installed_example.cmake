# Installs the build into a fresh prefix and runs the example from there:
# the installed quillet-host must find the installed plug-in on its own.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXAMPLE=... -P run_installed_example.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE install_errors)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${install_errors}")
endif()

set(run_dir ${PREFIX}/run)
file(MAKE_DIRECTORY ${run_dir})
execute_process(COMMAND ${PREFIX}/bin/quillet-host run ${EXAMPLE} --ini-dir ${run_dir} --set _INSTNUM=1
                WORKING_DIRECTORY ${run_dir}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed quillet-host exited ${ran}\n${out}\n${err}")
endif()
if(NOT out MATCHES "\nDone\\.\n$")
  message(FATAL_ERROR "the example did not run to its end:\n${out}")
endif()
foreach(written lcms-run.png lcms-run-results.ini)
  if(NOT EXISTS ${run_dir}/${written})
    message(FATAL_ERROR "the example wrote no ${written}")
  endif()
endforeach()
