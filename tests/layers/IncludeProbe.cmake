# Compiles a one-line source that includes HEADER with the real compile command of a source of
# TARGET (read from the build's compile_commands.json), and checks that the compiler finds the
# header (EXPECT=found) or refuses it as missing (EXPECT=refused).
# Usage: cmake -DCOMPILE_COMMANDS=... -DTARGET=zp_platform -DHEADER=game/ZPGlobal.h
#              -DEXPECT=refused -DSCRATCH=<folder> -P IncludeProbe.cmake
foreach(arg COMPILE_COMMANDS TARGET HEADER EXPECT SCRATCH)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "IncludeProbe: ${arg} is not given")
  endif()
endforeach()

file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
unset(command)
foreach(i RANGE ${last})
  string(JSON entry_command GET "${commands}" ${i} command)
  if(entry_command MATCHES " -o [^ ]*/${TARGET}\\.dir/")
    set(command "${entry_command}")
    string(JSON source GET "${commands}" ${i} file)
    string(JSON directory GET "${commands}" ${i} directory)
    break()
  endif()
endforeach()
if(NOT DEFINED command)
  message(FATAL_ERROR "IncludeProbe: no source of ${TARGET} in ${COMPILE_COMMANDS}")
endif()

# The same command on the probe: no object file, no dependency file.
separate_arguments(arguments UNIX_COMMAND "${command}")
set(probe "${SCRATCH}/probe.cpp")
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${probe}" "#include \"${HEADER}\"\n")
set(probe_command "")
set(skip_next FALSE)
foreach(argument ${arguments})
  if(skip_next)
    set(skip_next FALSE)
  elseif(argument MATCHES "^-(o|MF|MT|MQ)$")
    set(skip_next TRUE)
  elseif(argument MATCHES "^-(c|MD|MMD)$" OR argument STREQUAL source)
  else()
    list(APPEND probe_command "${argument}")
  endif()
endforeach()
list(APPEND probe_command -fsyntax-only "${probe}")

execute_process(COMMAND ${probe_command} WORKING_DIRECTORY "${directory}" RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${SCRATCH}")

string(REPLACE "." "\\." header_pattern "${HEADER}")
if(EXPECT STREQUAL "found")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} should see ${HEADER}, but the compile failed:\n${output}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} can include ${HEADER}: its include path reaches past its layer")
  endif()
  # Fails for the right reason: the header is not on the path (gcc and clang word it apart).
  if(NOT output MATCHES "${header_pattern}[:']( No such file| file not found)")
    message(FATAL_ERROR "${TARGET}: the probe of ${HEADER} failed, but not as a missing header:\n"
                        "${output}")
  endif()
else()
  message(FATAL_ERROR "IncludeProbe: EXPECT is found or refused, not ${EXPECT}")
endif()
