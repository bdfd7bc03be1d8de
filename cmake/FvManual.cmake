# cmake -P script behind the `manual` target (see docs/CMakeLists.txt).
#   SOURCE  docs/manual: manual.md, style.css, images/*.png
#   OUTPUT  the folder that receives index.html, style.css and images/
#   SHOTS   the GUI tests' screenshot folder; a picture there replaces the kept copy
#   CMARK   the Markdown converter; empty: the text is shown preformatted
#   REFRESH ON: copy the pictures found in SHOTS into SOURCE/images instead
file(GLOB _pictures RELATIVE ${SOURCE}/images ${SOURCE}/images/*.png)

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

if(CMARK)
  execute_process(COMMAND ${CMARK} --to html ${SOURCE}/manual.md
                  OUTPUT_VARIABLE _body RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cmark failed on ${SOURCE}/manual.md")
  endif()
else()
  file(READ ${SOURCE}/manual.md _body)
  string(REPLACE "&" "&amp;" _body "${_body}")
  string(REPLACE "<" "&lt;" _body "${_body}")
  string(REPLACE ">" "&gt;" _body "${_body}")
  set(_body "<pre>${_body}</pre>")
endif()

# Chapter headings get ids from their text ("Link to a drive" -> "link-to-a-drive") so the
# contents line can point at them; cmark leaves headings without ids.
string(REGEX MATCHALL "<h2>[^<]*</h2>" _headings "${_body}")
foreach(h ${_headings})
  string(REGEX REPLACE "</?h2>" "" _text "${h}")
  string(TOLOWER "${_text}" _id)
  string(REGEX REPLACE "[^a-z0-9]+" "-" _id "${_id}")
  string(REGEX REPLACE "^-|-$" "" _id "${_id}")
  string(REPLACE "${h}" "<h2 id=\"${_id}\">${_text}</h2>" _body "${_body}")
endforeach()

set(_page "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>fvstudio ${VERSION} user manual</title>
<link rel=\"stylesheet\" href=\"style.css\">
</head>
<body>
${_body}
</body>
</html>
")
# Written only when it changed, so an unchanged manual leaves the file's time alone.
set(_index ${OUTPUT}/index.html)
if(EXISTS ${_index})
  file(READ ${_index} _old)
endif()
if(NOT "${_old}" STREQUAL "${_page}")
  file(WRITE ${_index} "${_page}")
endif()
