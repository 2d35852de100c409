# Copies the resource folders that exist into the plug-in's data folder; unchanged files are skipped.
# Run with -DSOURCE=<Resources folder> -DDESTINATION=<data folder>.
file(MAKE_DIRECTORY "${DESTINATION}")
if(IS_DIRECTORY "${SOURCE}")
  file(GLOB entries LIST_DIRECTORIES true "${SOURCE}/*")
  foreach(entry IN LISTS entries)
    # The manual's text is a source: the generator makes "manual.pdf" of it.
    get_filename_component(name "${entry}" NAME)
    if(name STREQUAL "Manual")
      continue()
    endif()
    file(COPY "${entry}" DESTINATION "${DESTINATION}")
  endforeach()
endif()
