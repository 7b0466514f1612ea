cmake_minimum_required(VERSION 3.25)

# Gathers a Windows package: the program, exactly the DLLs it loads (what its import tables name,
# followed through the SDK, and the one platform plugin Qt loads at run time), the licence texts,
# and for the demo the stand-in backend beside the program. Then zips each folder. The same sources
# and build give the same bytes (source_date_epoch.cmake gives the one time they carry).

include("${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake")
veltrano_source_date_epoch(EPOCH)

function(imported_dlls file out)
  execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the import table of ${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The SDK's DLLs by lower-case name; every other import belongs to Windows itself.
file(GLOB sdk_dlls "${SDK}/bin/*.dll")
set(sdk_names)
foreach(dll IN LISTS sdk_dlls)
  get_filename_component(name "${dll}" NAME)
  string(TOLOWER "${name}" lower)
  list(APPEND sdk_names "${lower}")
  set(sdk_path_${lower} "${dll}")
endforeach()

# Fills `out` with the SDK DLLs that `roots` need, directly or through each other.
function(dll_closure roots out)
  set(todo ${roots})
  set(found)
  while(todo)
    list(POP_FRONT todo file)
    imported_dlls("${file}" names)
    foreach(name IN LISTS names)
      string(TOLOWER "${name}" lower)
      if(lower IN_LIST sdk_names AND NOT lower IN_LIST found)
        list(APPEND found "${lower}")
        list(APPEND todo "${sdk_path_${lower}}")
      endif()
    endforeach()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# With SIGN (a command that signs the file named last), the program files are signed as staged.
function(sign_file file)
  if(NOT SIGN)
    return()
  endif()
  separate_arguments(command UNIX_COMMAND "${SIGN}")
  execute_process(COMMAND ${command} "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot sign ${file}")
  endif()
endfunction()

# A program file staged as shipped: without debugging sections, and signed when signing. strip
# writes a new PE time stamp, from SOURCE_DATE_EPOCH when set, and the checksum over it.
function(stage_program source destination)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${EPOCH}
                          "${STRIP}" --strip-unneeded -o "${destination}" "${source}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot strip ${source}")
  endif()
  sign_file("${destination}")
endfunction()

function(stage_folder dir with_backend)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/platforms" "${dir}/licenses")
  stage_program("${PROGRAM}" "${dir}/veltrano.exe")
  set(platform_plugin "${SDK}/plugins/platforms/qwindows.dll")
  file(COPY "${platform_plugin}" DESTINATION "${dir}/platforms")
  set(roots "${PROGRAM}" "${platform_plugin}")
  if(with_backend)
    stage_program("${BACKEND}" "${dir}/VELTRANO.Client.exe")
    # The demo's restart into a client update (one file, no DLLs).
    stage_program("${RESTART_HELPER}" "${dir}/veltrano-demo-restart.exe")
    file(COPY "${BACKEND_CONFIG}" DESTINATION "${dir}")
    file(COPY "${SOURCE_DIR}/packaging/demo-readme.txt" DESTINATION "${dir}")
    list(APPEND roots "${BACKEND}")
  endif()
  dll_closure("${roots}" dlls)
  foreach(lower IN LISTS dlls)
    file(COPY "${sdk_path_${lower}}" DESTINATION "${dir}")
  endforeach()

  file(COPY "${SOURCE_DIR}/packaging/notice.txt" DESTINATION "${dir}/licenses")
  file(COPY_FILE "/usr/share/common-licenses/LGPL-3" "${dir}/licenses/LGPL-3.txt")
  file(COPY_FILE "/usr/share/common-licenses/GPL-3" "${dir}/licenses/GPL-3.txt")
  file(COPY_FILE "${SOURCE_DIR}/assets/fonts/LICENSE.txt" "${dir}/licenses/Pretendard-OFL-1.1.txt")
  file(COPY_FILE "${SOURCE_DIR}/assets/icons/LICENSE" "${dir}/licenses/Material-Icons-Apache-2.0.txt")
endfunction()

function(zip_folder name)
  file(REMOVE "${OUT_DIR}/${name}.zip")
  execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/packaging/make_zip.py" "${OUT_DIR}/${name}" "${OUT_DIR}/${name}.zip"
                          ${EPOCH} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot zip ${name}")
  endif()
endfunction()

stage_folder("${OUT_DIR}/${NAME}" OFF)
zip_folder("${NAME}")
stage_folder("${OUT_DIR}/${NAME}-demo" ON)
zip_folder("${NAME}-demo")
