# Runs one script in a fresh work folder with its own Windows directory.
# The script may name "$FIXTURES" and "$WORK" in its first line's arguments: "#! args ...".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/windows)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(args "")
if(first_line MATCHES "^#!args (.*)$")
  string(REPLACE "$FIXTURES" "${FIXTURES}" expanded "${CMAKE_MATCH_1}")
  string(REPLACE "$WORK" "${WORK}" expanded "${expanded}")
  separate_arguments(args UNIX_COMMAND "${expanded}")
endif()
if(EXISTS ${FIXTURES})
  file(COPY ${FIXTURES}/ DESTINATION ${WORK}/files)
endif()
set(ENV{SONAFILE_WINDIR} ${WORK}/windows)
execute_process(COMMAND ${SONAFILE} --headless --script ${SCRIPT} ${args}
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (${rc})")
endif()
