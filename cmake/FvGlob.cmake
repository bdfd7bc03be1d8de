# Source discovery by folder convention: the root of a subsystem folder is core code (fvcore),
# its ui/ folder holds windows (fvui). Adding a file needs no edit of any CMakeLists.

function(fv_glob_sources out)
  set(all "")
  foreach(d ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND all ${s})
  endforeach()
  # the program's entry point sits in app/ but belongs to fvstudio
  list(FILTER all EXCLUDE REGEX "/app/main\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(fv_glob_ui_sources out)
  set(all "")
  foreach(d ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/ui/*.cpp ${CMAKE_SOURCE_DIR}/${d}/ui/*.h)
    list(APPEND all ${s})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The core must build without Qt: a Qt include in a subsystem root (or in cli/, drive/) stops
# the configure step with the offending file named.
function(fv_forbid_qt dirs)
  foreach(d ${dirs} cli drive)
    file(GLOB_RECURSE files ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    foreach(f ${files})
      if(f MATCHES "/ui/" OR f MATCHES "/platform/" OR f MATCHES "/app/main\\.cpp$")
        continue()
      endif()
      file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]*[>\"/]")
      if(hits)
        message(FATAL_ERROR "${f} is core code but includes Qt: ${hits}")
      endif()
    endforeach()
  endforeach()
endfunction()
