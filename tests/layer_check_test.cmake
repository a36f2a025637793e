# Plants one include in a small tree of layers and runs the layer check on it: an include of a
# layer above, whatever its form, must fail the check; includes of the layer itself, of layers
# below and of outside libraries must pass.
#   cmake -DCHECK=cmake/check_layers.cmake -DWORK=<scratch folder> -P layer_check_test.cmake
set(layers "core=|i18n=core|render=core,i18n|data=core,i18n,render")
# file | include line | whether the check must refuse it
set(cases
  "render/painter.cpp|#include \"data/reader.h\"|refused"
  "core/json.h|#include \"i18n/catalog.h\"|refused"
  "render/painter.cpp|#include <data/reader.h>|refused"
  "core/store.cpp|  #  include   \"render/painter.h\"|refused"
  "i18n/catalog.cpp|#include<render/painter.h>|refused"
  "render/painter.cpp|#include \"i18n/catalog.h\"|passed"
  "data/reader.cpp|#include <core/json.h>|passed"
  "data/reader.cpp|#include \"data/other.h\"|passed"
  "core/json.h|#include <nlohmann/json.hpp>|passed")
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  math(EXPR index "${index} + 1")
  set(root "${WORK}/case${index}")
  file(REMOVE_RECURSE "${root}")
  foreach(layer core i18n render data)
    file(WRITE "${root}/src/${layer}/plain.h" "#pragma once\n#include <vector>\n")
  endforeach()
  file(WRITE "${root}/src/${file}" "#pragma once\n${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${root}" "-DLAYERS=${layers}" "-DSTAMP=${root}/stamp"
                  -P "${CHECK}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
  if(status EQUAL 0)
    set(outcome passed)
  else()
    set(outcome refused)
  endif()
  if(NOT outcome STREQUAL expected)
    string(APPEND failures "  ${file}: '${line}' was ${outcome}, should be ${expected}\n${said}")
  elseif(outcome STREQUAL refused AND NOT said MATCHES "src/${file}")
    string(APPEND failures "  ${file}: '${line}' was refused without naming the file\n${said}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "The layer check judged includes wrongly:\n${failures}")
endif()
