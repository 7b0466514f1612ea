# Cross-builds for Windows x64 with the SDK in ../shared/windows-qt6.8 (Qt 6.8 LTS): unpacks it once (its own script
# does that and prints the folder), then takes its toolchain file. Test programs run under Wine in a
# prefix of the build's own, with the SDK's DLLs on Wine's path.
if(NOT DEFINED ENV{VELTRANO_WINSDK_DIR})
  set(_sdk_script "${CMAKE_CURRENT_LIST_DIR}/../../shared/windows-qt6.8/sdk.sh")
  if(NOT EXISTS "${_sdk_script}")
    message(FATAL_ERROR "The Windows SDK is not there: ${_sdk_script} is missing")
  endif()
  execute_process(COMMAND bash "${_sdk_script}" OUTPUT_VARIABLE _sdk_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _sdk_result)
  if(NOT _sdk_result EQUAL 0 OR NOT EXISTS "${_sdk_dir}/toolchain.cmake")
    message(FATAL_ERROR "Unpacking the Windows SDK failed (${_sdk_result})")
  endif()
  # Try-compiles read this file again; the SDK is unpacked by then.
  set(ENV{VELTRANO_WINSDK_DIR} "${_sdk_dir}")
endif()
set(VELTRANO_WINSDK_DIR "$ENV{VELTRANO_WINSDK_DIR}")
include("${VELTRANO_WINSDK_DIR}/toolchain.cmake")

# mscoree and mshtml off: a new prefix would otherwise offer to install Mono and Gecko.
set(VELTRANO_WINE_ENV WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${VELTRANO_WINE_ENV} WINEPATH=Z:${VELTRANO_WINSDK_DIR}/bin
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
