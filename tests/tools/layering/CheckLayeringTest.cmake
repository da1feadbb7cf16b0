# The layering check (tools/layering/CheckLayering.cmake) fails on each kind of offending include and
# passes on the engine as it is. Includes are planted in a copy of engine/ under WORK_DIR, one at a
# time; the source tree is never written.
#
#   cmake -DSOURCE_DIR=<source root> -DWORK_DIR=<scratch dir> -P CheckLayeringTest.cmake

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "pass -DSOURCE_DIR=<source root> -DWORK_DIR=<scratch dir>")
endif()
set(check "${SOURCE_DIR}/tools/layering/CheckLayering.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/engine" DESTINATION "${WORK_DIR}")

set(failures "")

# Runs the check on the copy: `ok` is TRUE when it passed, `text` holds what it said.
function(run_check ok text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${check}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(${ok} TRUE PARENT_SCOPE)
  else()
    set(${ok} FALSE PARENT_SCOPE)
  endif()
  set(${text} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(ok text)
if(NOT ok)
  list(APPEND failures "the unchanged copy fails:\n${text}")
endif()

# Plants `line` in `file` (made when missing), expects the check to fail naming the file and
# `expected`, then puts the file back.
function(expect_caught file line expected)
  set(path "${WORK_DIR}/${file}")
  set(existed FALSE)
  if(EXISTS "${path}")
    set(existed TRUE)
    file(READ "${path}" original)
  endif()
  file(APPEND "${path}" "${line}\n")
  run_check(ok text)
  if(existed)
    file(WRITE "${path}" "${original}")
  else()
    file(REMOVE "${path}")
  endif()
  string(FIND "${text}" "${file}: " named)
  string(FIND "${text}" "${expected}" said)
  if(ok)
    set(failures "${failures}\n  not caught: ${file} with ${line}" PARENT_SCOPE)
  elseif(named EQUAL -1 OR said EQUAL -1)
    set(failures "${failures}\n  ${file} with ${line}: wanted '${expected}' about the file, got:\n${text}" PARENT_SCOPE)
  endif()
endfunction()

# File, planted line, what the message must say.
expect_caught(engine/math/Vector.h [[#include "engine/core/Log.h"]] "math includes nothing of the engine")
expect_caught(engine/math/Mathf.h [[#include "engine/core/TypeMacros.h"]] "math includes nothing of the engine")
expect_caught(engine/render/Mesh.cpp [[#include "engine/ui/Canvas.h"]] "render includes ui, which comes after it")
expect_caught(engine/render/gl/GlBackend.cpp [[#include <engine/anim/ParticleSystem.h>]] "render includes anim")
expect_caught(engine/data/Json.cpp [[  #  include "engine/scene/SceneManager.h"]] "data includes scene")
expect_caught(engine/tween/Tween.cpp [[#include "engine/platform/Analytics.h"]] "tween includes platform")
expect_caught(engine/ui/Canvas.cpp [[#include "engine/input/internal/InputModule.h"]] "ui includes input's internal/ header")
expect_caught(engine/app/Window.cpp [[#include "engine/render/internal/RenderModule.h"]] "app includes render's internal/ header")
expect_caught(engine/core/Engine.cpp [[#include "game/state/GameManager.h"]] "engine/ never includes game/")
expect_caught(engine/render/Mesh.cpp [[#include "Texture.h"]] "name engine headers from the source root")
expect_caught(engine/render/Mesh.cpp [[#include "engine/audio/Mixer.h"]] "engine/audio is not a module")
expect_caught(engine/audio/Mixer.cpp [[#include "engine/core/Log.h"]] "engine/audio is not in the layering order")

# After all that the copy is as it was: it passes again.
run_check(ok text)
if(NOT ok)
  list(APPEND failures "the restored copy fails:\n${text}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  message(FATAL_ERROR "layering check:${failures}")
endif()
message(STATUS "layering check: every planted include was caught")
