# Builds rooms.dat the way a designer would: qroomtool init, then
# qroomkit -a for each room in order, in a scratch directory. The archive
# replaces OUTPUT only when every room went in as the room numbered next.
# Arguments: -DQROOMKIT= -DQROOMTOOL= -DSCRATCH= -DOUTPUT= -DROOMS=a|b|...
string(REPLACE "|" ";" rooms "${ROOMS}")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

execute_process(COMMAND ${QROOMTOOL} init WORKING_DIRECTORY ${SCRATCH}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qroomtool init failed:\n${out}${err}")
endif()

set(number 0)
foreach(room IN LISTS rooms)
  math(EXPR number "${number} + 1")
  # qroomkit cuts a room file name at 79 characters: give it the bare name.
  get_filename_component(name ${room} NAME)
  file(COPY ${room} DESTINATION ${SCRATCH})
  execute_process(COMMAND ${QROOMKIT} -a ${name} WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "OK, '${name}' added as room ${number}\n" at)
  if(NOT status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "qroomkit -a ${name} did not add it as room ${number}:\n${out}${err}")
  endif()
endforeach()

file(RENAME ${SCRATCH}/rooms.dat ${OUTPUT})
