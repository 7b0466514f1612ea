# The Qt host is built in rooms: a folder of ui/qt/ per job, each one library. A room may include
# the headers of its own folder and of the rooms it uses, which it also links; an include of any
# other room of ui/qt/ stops the build before the room's files compile.
#
#   veltrano_room(TARGET ROOM [USES ROOM...] SOURCES FILE...)

function(veltrano_room target room)
  cmake_parse_arguments(ARG "" "" "USES;SOURCES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set(links ui)
  foreach(used IN LISTS ARG_USES)
    list(APPEND links veltrano_room_${used})
  endforeach()
  target_link_libraries(${target} PUBLIC ${links})
  add_library(veltrano_room_${room} ALIAS ${target})

  string(JOIN "," uses ${ARG_USES})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${room})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.hpp ${dir}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${room}.includes-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} -DUSES=${uses} -DDIR=${dir} -P ${CMAKE_SOURCE_DIR}/cmake/check_room.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_room.cmake
    COMMENT "Checking what ui/qt/${room} includes"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
