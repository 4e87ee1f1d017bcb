# Puts the freshly built rooms.dat (BUILT) into the play directory (TARGET),
# but never over an archive a designer has changed there: LAST is the copy
# of what was put there the last time.
# Arguments: -DBUILT= -DTARGET= -DLAST=
function(same a b result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE differs
                  OUTPUT_QUIET ERROR_QUIET)
  if(differs EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(install TRUE)
if(EXISTS ${TARGET})
  set(untouched FALSE)
  if(EXISTS ${LAST})
    same(${TARGET} ${LAST} untouched)
  endif()
  same(${TARGET} ${BUILT} current)
  if(NOT untouched AND NOT current)
    set(install FALSE)
    message(NOTICE "${TARGET} has changed since the build made it and is left as it "
                   "is; the built-in rooms alone are in ${BUILT}")
  endif()
endif()

if(install)
  file(COPY_FILE ${BUILT} ${TARGET}.new)
  file(RENAME ${TARGET}.new ${TARGET})
  file(COPY_FILE ${BUILT} ${LAST})
endif()
