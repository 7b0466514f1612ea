# Draws the icon from the shield mark again and compares it with the one the program carries, so a
# change of the mark cannot leave a stale icon behind (run veltrano-make-icon MARK ICON to renew it).
execute_process(COMMAND "${TOOL}" "${MARK}" "${OUT}" RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "veltrano-make-icon failed: ${errors}")
endif()
file(SHA256 "${OUT}" drawn)
file(SHA256 "${ICON}" carried)
if(NOT drawn STREQUAL carried)
  message(FATAL_ERROR "app/veltrano.ico is not the shield mark as drawn now: run veltrano-make-icon ${MARK} ${ICON}")
endif()
