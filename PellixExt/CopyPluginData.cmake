# Copies the resource folders that exist into the plug-in's data folder; unchanged files are skipped.
# Run with -DSOURCE=<Resources folder> -DDESTINATION=<data folder>.
file(MAKE_DIRECTORY "${DESTINATION}")
if(IS_DIRECTORY "${SOURCE}")
  file(GLOB entries LIST_DIRECTORIES true "${SOURCE}/*")
  foreach(entry IN LISTS entries)
    file(COPY "${entry}" DESTINATION "${DESTINATION}")
  endforeach()
endif()
