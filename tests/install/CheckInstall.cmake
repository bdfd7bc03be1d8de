# Runs `cmake --install` of the build into a scratch prefix and checks what a desktop needs to
# open the three project kinds with fvstudio. Arguments: -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

expect_file(bin/fvstudio)
expect_file(share/applications/fvstudio.desktop)
expect_file(share/mime/packages/fvstudio.xml)
expect_file(share/icons/hicolor/scalable/apps/fvstudio.svg)
file(GLOB_RECURSE library "${PREFIX}/*/fvstudio/libfvtexts.so")
if(NOT library)
  message(FATAL_ERROR "libfvtexts.so is not installed beside the program")
endif()

file(READ "${PREFIX}/share/applications/fvstudio.desktop" desktop)
foreach(line "Exec=fvstudio %f" "Icon=fvstudio"
        "MimeType=application/x-fvstudio-ladder;application/x-fvstudio-parameters;application/x-fvstudio-compare;")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks '${line}'")
  endif()
endforeach()

file(READ "${PREFIX}/share/mime/packages/fvstudio.xml" mime)
string(REPLACE "</mime-type>" ";" entries "${mime}")
foreach(triple "application/x-fvstudio-ladder|*.plc| ZUTH Ver:"
               "application/x-fvstudio-parameters|*.qpr|VZUTH Ver:"
               "application/x-fvstudio-compare|*.cmp|MZUTH Ver:")
  string(REPLACE "|" ";" parts "${triple}")
  list(GET parts 0 type)
  list(GET parts 1 glob)
  list(GET parts 2 magic)
  set(found FALSE)
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "<mime-type type=\"${type}\">" t)
    string(FIND "${entry}" "<glob pattern=\"${glob}\"/>" g)
    string(FIND "${entry}" "value=\"${magic}\"" m)
    if(NOT t EQUAL -1 AND NOT g EQUAL -1 AND NOT m EQUAL -1)
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "MIME type ${type} with the glob ${glob} and the header '${magic}' is missing")
  endif()
endforeach()

find_program(xmllint xmllint)
if(xmllint)
  execute_process(COMMAND "${xmllint}" --noout "${PREFIX}/share/mime/packages/fvstudio.xml"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the MIME file is not well-formed XML:\n${err}")
  endif()
endif()

# The installed link starts the installed program.
execute_process(COMMAND "${PREFIX}/bin/fvstudio" --version RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^fvstudio [0-9]")
  message(FATAL_ERROR "the installed fvstudio does not start (${rc}): ${version}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
