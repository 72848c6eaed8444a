# The installed program finds its help text: installs the build into a prefix outside the build
# tree (where the sources' help is never looked for), then opens Help > Index there.
string(RANDOM LENGTH 8 tag)
set(tmp "$ENV{TMPDIR}")
if(NOT tmp)
  set(tmp /tmp)
endif()
set(work "${tmp}/sonafile-install-${tag}")
file(MAKE_DIRECTORY ${work}/windows)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${work}/prefix
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
file(WRITE ${work}/help.sfs "menu Help > Index\nexpect-window \"Sonafile Help\"\nexpect-no-window Sonafile\n")
set(ENV{SONAFILE_WINDIR} ${work}/windows)
execute_process(COMMAND ${work}/prefix/bin/sonafile --headless --script ${work}/help.sfs
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${work})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program did not show its help (${rc}):\n${out}")
endif()
