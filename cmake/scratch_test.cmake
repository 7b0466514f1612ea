# A test run by CTest as a command of its own, in a folder of its own under the build's scratch area,
# named after the test and emptied before every run (tests/support/in_scratch.sh): its home, temporary
# folder and working folder lie there. "@SCRATCH@" in an argument stands for that folder, so that a
# check puts its Wine prefix and what it leaves for people to see there too.
set(VELTRANO_SCRATCH_ROOT "${CMAKE_BINARY_DIR}/test-scratch")

function(veltrano_scratch_test name)
  set(scratch "${VELTRANO_SCRATCH_ROOT}/${name}")
  list(TRANSFORM ARGN REPLACE "@SCRATCH@" "${scratch}" OUTPUT_VARIABLE command)
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/in_scratch.sh ${scratch} ${command})
endfunction()
