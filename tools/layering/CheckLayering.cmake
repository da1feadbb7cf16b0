# The engine's module layering, checked over the include lines of engine/. An engine module includes
# only modules before it in this order:
#
#   math, core, data, input, scene, render, physics, anim, ui, tween, platform, app
#
# math includes nothing of the engine; engine/ never includes game/; no module includes another
# module's internal/ headers. An engine file names what it includes from the source root
# ("engine/<module>/..."), so every include can be placed.
#
#   cmake -DSOURCE_DIR=<the tree holding engine/> -P CheckLayering.cmake
#
# Fails with one line per offending include (file, include, the rule it breaks); says how many
# files and includes it read otherwise. Plain CMake: runs wherever CMake does.

set(ORDER math core data input scene render physics anim ui tween platform app)
list(JOIN ORDER ", " ORDER_TEXT)
# Messages go in lists: they must hold no semicolon.

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/engine")
  message(FATAL_ERROR "layering: pass the source tree with -DSOURCE_DIR=<dir holding engine/>")
endif()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.hpp"
     "${SOURCE_DIR}/engine/*.cpp" "${SOURCE_DIR}/engine/*.cc" "${SOURCE_DIR}/engine/*.inl")
list(SORT files)

set(violations "")
set(includes 0)
foreach(file IN LISTS files)
  if(NOT file MATCHES "^engine/([^/]+)/")
    list(APPEND violations "${file}: engine files live in a module folder (${ORDER_TEXT})")
    continue()
  endif()
  set(module "${CMAKE_MATCH_1}")
  list(FIND ORDER "${module}" rank)
  if(rank EQUAL -1)
    list(APPEND violations "${file}: engine/${module} is not in the layering order: add it to ORDER in tools/layering/CheckLayering.cmake and to the order in the architecture notes")
    continue()
  endif()

  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    math(EXPR includes "${includes} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(path "${CMAKE_MATCH_1}")
      set(quoted TRUE)
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      set(path "${CMAKE_MATCH_1}")
      set(quoted FALSE)
    else()
      continue()  # a macro include: nothing to place
    endif()

    if(path MATCHES "^game/")
      list(APPEND violations "${file}: includes ${path}: engine/ never includes game/")
      continue()
    endif()
    if(NOT path MATCHES "^engine/([^/]+)/")
      if(quoted)
        list(APPEND violations "${file}: includes \"${path}\": name engine headers from the source root (\"engine/<module>/...\")")
      endif()
      continue()  # a system or library header
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL module)
      continue()
    endif()
    list(FIND ORDER "${target}" targetRank)
    if(targetRank EQUAL -1)
      list(APPEND violations "${file}: includes ${path}: engine/${target} is not a module of the layering order")
    elseif(module STREQUAL "math")
      list(APPEND violations "${file}: includes ${path}: math includes nothing of the engine")
    elseif(targetRank GREATER rank)
      list(APPEND violations "${file}: includes ${path}: ${module} includes ${target}, which comes after it (${ORDER_TEXT})")
    endif()
    if(path MATCHES "/internal/")
      list(APPEND violations "${file}: includes ${path}: ${module} includes ${target}'s internal/ header (ask ${target} for a public call)")
    endif()
  endforeach()
endforeach()

list(LENGTH files fileCount)
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " lines)
  message(FATAL_ERROR "layering: ${count} offending include(s) in engine/:\n  ${lines}")
endif()
message(STATUS "layering: ${fileCount} engine files, ${includes} includes, all in order")
