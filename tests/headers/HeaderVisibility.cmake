# Compiles, as code outside every library would, a file that includes one header, for each
# case of the table: the public headers compile; parts of a public header, internal headers
# and the test hooks stop at their guard, with their own message; the macro a library's own
# sources (or a target's INTERNALS) get opens that library's internals and no other's.
# Run with -DCOMPILER=... -DSOURCE_DIR=... -DWORK_DIR=... -P HeaderVisibility.cmake.
cmake_minimum_required(VERSION 3.25)

# header | compiles or refused | macros defined (comma-separated)
set(cases
  "platform/win32.h|compiles|"
  "platform/win32_base.h|compiles|"
  "platform/d3d9.h|compiles|"
  "platform/d3dx9.h|compiles|"
  "worldfile/WorldFileLoader.h|compiles|"
  "scene/Scene.h|compiles|"
  "platform/win32/crt.h|refused|"
  "platform/win32/window.h|refused|"
  "platform/d3d9/types.h|refused|"
  "platform/d3dx9/xfile/xfile.h|refused|"
  "platform/win32/core.h|refused|"
  "platform/d3d9/object.h|refused|"
  "platform/d3dx9/mesh/weld.h|refused|"
  "platform/d3dx9/texture/image.h|refused|"
  "platform/d3dx9/xfile/parser.h|refused|"
  "worldfile/RecordMemory.h|refused|"
  "worldfile/StreamedVertexWriter.h|refused|"
  "scene/NoThrowCall.h|refused|"
  "platform/d3d9/testing.h|refused|"
  "platform/d3d9/testing.h|compiles|CORVANE_TESTING"
  "platform/d3dx9/mesh/weld.h|compiles|CORVANE_INSIDE_D3DX9_MESH"
  "platform/d3dx9/mesh/weld.h|refused|CORVANE_INSIDE_D3DX9_TEXTURE_CODECS"
)

file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 header)
  list(GET fields 1 expected)
  list(LENGTH fields count)
  set(definitions "")
  if(count GREATER 2)
    list(GET fields 2 macros)
    string(REPLACE "," ";" macros "${macros}")
    foreach(macro IN LISTS macros)
      list(APPEND definitions -D${macro})
    endforeach()
  endif()
  math(EXPR index "${index} + 1")
  set(source ${WORK_DIR}/case${index}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${definitions} ${source}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(label "${header} with {${definitions}}")
  if(expected STREQUAL "compiles" AND NOT status EQUAL 0)
    string(APPEND failures "${label} should compile:\n${output}\n")
  elseif(expected STREQUAL "refused")
    if(status EQUAL 0)
      string(APPEND failures "${label} compiled from outside its library\n")
    elseif(NOT output MATCHES "\"${header} is (internal to|part of|for tests)")
      string(APPEND failures "${label} failed, but not at its guard:\n${output}\n")
    endif()
  endif()
endforeach()

list(LENGTH cases total)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${total} cases as expected")
