# cmake -P script behind the `manual-files` and `manual-pictures` targets (docs/CMakeLists.txt);
# the HTML itself is written by fvmanual.
#   SOURCE  docs/manual: style.css, images/*.png and *.svg
#   OUTPUT  the folder that receives style.css and images/
#   SHOTS   the tests' screenshot folder; a picture there replaces the kept copy
#   REFRESH ON: copy the pictures found in SHOTS into SOURCE/images instead
file(GLOB _pictures RELATIVE ${SOURCE}/images ${SOURCE}/images/*.png ${SOURCE}/images/*.svg)

if(REFRESH)
  foreach(p ${_pictures})
    if(EXISTS ${SHOTS}/${p})
      file(COPY_FILE ${SHOTS}/${p} ${SOURCE}/images/${p} ONLY_IF_DIFFERENT)
      message(STATUS "refreshed ${p}")
    endif()
  endforeach()
  return()
endif()

file(MAKE_DIRECTORY ${OUTPUT}/images)
foreach(p ${_pictures})
  set(_from ${SOURCE}/images/${p})
  if(EXISTS ${SHOTS}/${p})
    set(_from ${SHOTS}/${p})
  endif()
  file(COPY_FILE ${_from} ${OUTPUT}/images/${p} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${SOURCE}/style.css ${OUTPUT}/style.css ONLY_IF_DIFFERENT)
