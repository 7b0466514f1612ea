cmake_minimum_required(VERSION 3.25)

# Makes an installer of a staged package folder with makensis: lists the folder's files (the list
# is installed with them, so that an upgrade and the uninstaller know what the installer put there),
# writes the NSIS include that extracts them, and builds veltrano.nsi.
#
#   cmake -DSTAGE=folder -DOUT_FILE=setup.exe -DVERSION=0.1.8 -DFILE_VERSION=0.1.8.0 -DICON=x.ico
#         -DNSI=veltrano.nsi -DINSTANCE_MUTEX=name -DMAKENSIS=makensis -DWORK_DIR=dir
#         [-DEXTRA_FILE=file] [-DCOMPRESSOR=lzma|zlib] [-DSIGN=command] -P make_installer.cmake
#
# EXTRA_FILE adds one file beside the program (tests make an earlier version with it).
# The same folder gives the same installer: the list is in byte order, and NSIS is told to store no
# file times (veltrano.nsi: SetDateSave off).

set(list_name "installed-files.txt")
if(NOT COMPRESSOR)
  set(COMPRESSOR lzma)
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
set(sources)
foreach(file IN LISTS files)
  list(APPEND sources "${STAGE}/${file}")
endforeach()
if(EXTRA_FILE)
  get_filename_component(extra_name "${EXTRA_FILE}" NAME)
  list(APPEND files "${extra_name}")
  list(APPEND sources "${EXTRA_FILE}")
endif()

set(extract "!macro VELTRANO_FILES\n")
set(shipped "!macro VELTRANO_IF_SHIPPED var label\n")
set(listed "")
set(size 0)
set(folder "-")
foreach(file source IN ZIP_LISTS files sources)
  get_filename_component(dir "${file}" DIRECTORY)
  if(NOT dir STREQUAL folder)
    set(folder "${dir}")
    string(REPLACE "/" "\\" win_dir "${dir}")
    if(dir STREQUAL "")
      string(APPEND extract "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND extract "  SetOutPath \"$INSTDIR\\${win_dir}\"\n")
    endif()
  endif()
  string(REPLACE "/" "\\" win_file "${file}")
  string(APPEND extract "  File \"${source}\"\n")
  string(APPEND shipped "  StrCmp \${var} \"${win_file}\" \${label}\n")
  string(APPEND listed "${win_file}\r\n")
  file(SIZE "${source}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
# The uninstaller and the list itself belong to the installation too.
string(APPEND listed "uninstall.exe\r\n${list_name}\r\n")
string(APPEND shipped "  StrCmp \${var} \"uninstall.exe\" \${label}\n!macroend\n")
string(APPEND extract "  SetOutPath \"$INSTDIR\"\n  File \"${WORK_DIR}/${list_name}\"\n!macroend\n")
math(EXPR size_kb "(${size} + 1023) / 1024")

# The welcome and finish pages' picture, at 100 % and 200 %, as the bitmaps NSIS takes.
find_program(PNGTOPNM pngtopnm REQUIRED)
find_program(PPMTOBMP ppmtobmp REQUIRED)
foreach(picture wizard-picture wizard-picture@2x)
  execute_process(COMMAND "${PNGTOPNM}" "${CMAKE_CURRENT_LIST_DIR}/${picture}.png"
                  COMMAND "${PPMTOBMP}" -bpp 24
                  OUTPUT_FILE "${WORK_DIR}/${picture}.bmp" RESULTS_VARIABLE results ERROR_QUIET)
  if(NOT results MATCHES "^0;0$")
    message(FATAL_ERROR "cannot make ${picture}.bmp")
  endif()
endforeach()

file(WRITE "${WORK_DIR}/${list_name}" "${listed}")
file(WRITE "${WORK_DIR}/files.nsh" "!define VELTRANO_SIZE_KB ${size_kb}\n${extract}${shipped}")

set(defines
  -DVERSION=${VERSION} -DFILE_VERSION=${FILE_VERSION} -DOUT_FILE=${OUT_FILE} -DICON=${ICON}
  -DFILES_NSH=${WORK_DIR}/files.nsh -DLIST_NAME=${list_name} -DINSTANCE_MUTEX=${INSTANCE_MUTEX}
  -DCOMPRESSOR=${COMPRESSOR} -DWIZARD_PICTURE=${WORK_DIR}/wizard-picture.bmp
  -DWIZARD_PICTURE_2X=${WORK_DIR}/wizard-picture@2x.bmp)
if(SIGN)
  list(APPEND defines "-DSIGN=${SIGN}")
endif()
file(REMOVE "${OUT_FILE}")
execute_process(COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 ${defines} "${NSI}" RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUT_FILE}")
  message(FATAL_ERROR "makensis could not make ${OUT_FILE}")
endif()
