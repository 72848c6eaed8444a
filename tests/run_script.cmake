# Runs one script in a fresh work folder with its own Windows directory.
# The script's first line may give the program's arguments: "#!args ...", where "$FIXTURES" and
# "$WORK" name the fixtures folder and the work folder (the fixtures are copied to $WORK/files).
# The screen as the script ended is left in $WORK/final.png.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/windows)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(args "")
if(first_line MATCHES "^#! ?args (.*)$")
  string(REPLACE "$FIXTURES" "${FIXTURES}" expanded "${CMAKE_MATCH_1}")
  string(REPLACE "$WORK" "${WORK}" expanded "${expanded}")
  separate_arguments(args UNIX_COMMAND "${expanded}")
endif()
if(EXISTS ${FIXTURES})
  file(COPY ${FIXTURES}/ DESTINATION ${WORK}/files)
endif()
set(ENV{SONAFILE_WINDIR} ${WORK}/windows)
execute_process(COMMAND ${SONAFILE} --headless --screenshot ${WORK}/final.png --script ${SCRIPT} ${args}
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (${rc}); the screen as it ended: ${WORK}/final.png")
endif()
