# The time every Windows artefact carries (zip entries, PE time stamps, the SBOM's creation time):
# SOURCE_DATE_EPOCH when it is set, else the time of the commit the sources are at.
function(veltrano_source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  else()
    execute_process(COMMAND git -C "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The sources are not a git checkout: set SOURCE_DATE_EPOCH to the time of the release")
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${epoch}")
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
