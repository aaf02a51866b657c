# Fails when the program, or any library the loader brings in with it, needs
# Qt Network: that belongs to the HTTP module loaded at the first request.
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM}
     RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
if(NOT resolved MATCHES "libQt6Widgets")
  message(FATAL_ERROR "no libraries found for ${PROGRAM}")
endif()
foreach(library IN LISTS resolved unresolved)
  if(library MATCHES "libQt6Network")
    message(FATAL_ERROR "${PROGRAM} loads ${library} at start")
  endif()
endforeach()
