# What the Windows build needs so that one commit gives byte-identical programs, whatever the
# folder, the user or the time of the build. (The packaging does its part: make_package.cmake.)
if(NOT WIN32)
  return()
endif()

# No link time in the PE header; stripping for the packages stamps the commit's time instead.
add_link_options(LINKER:--no-insert-timestamp)

# rcc stores every resource's modification time. It takes a fixed time from SOURCE_DATE_EPOCH
# (which wins over its QT_RCC_SOURCE_DATE_OVERRIDE). A constant rather than the commit's time: rcc
# reruns only when a resource changes, so a time that followed the commit would make a build tree
# carried across commits differ from a fresh one.
set(VELTRANO_RESOURCE_TIME 1)

# Points every AUTORCC target at rcc run with the fixed time; called once every target exists.
function(veltrano_fix_resource_times)
  set(wrapper "${CMAKE_BINARY_DIR}/rcc-fixed-time/rcc")
  get_target_property(rcc Qt6::rcc LOCATION)
  file(CONFIGURE OUTPUT "${wrapper}" CONTENT
       "#!/bin/sh\nexec env SOURCE_DATE_EPOCH=@VELTRANO_RESOURCE_TIME@ \"@rcc@\" \"$@\"\n" @ONLY)
  file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
  set(dirs "${CMAKE_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(autorcc ${target} AUTORCC)
      if(autorcc)
        set_property(TARGET ${target} PROPERTY AUTORCC_EXECUTABLE "${wrapper}")
      endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
endfunction()
