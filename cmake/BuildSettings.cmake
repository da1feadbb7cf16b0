# Build settings every Atelier target shares: the warning list (one place), warnings as errors on
# request, the linker, unity batches and the precompiled headers.
#
# Sections:
#   Warnings     ATELIER_WARNINGS, ATELIER_WERROR and the atelier_warnings target
#   Linker       lld when the toolchain has it
#   Archives     thin static archives (the linker reads the objects in place)
#   Unity        atelier_unity(): small unity batches, ATELIER_UNITY to turn them off
#   Headers      where the precompiled headers are

# ---------------------------------------------------------------- Warnings
# The one warning list. Candidates measured but not on yet, with the places the tree would have to
# fix first (unique locations): -Wconversion 61, -Wsign-conversion 290. Adding one is one line
# here; docs/build.md says how to count them again.
set(ATELIER_WARNINGS
  -Wall
  -Wextra
  -Wpedantic
  -Wshadow
)
option(ATELIER_WERROR "Treat warnings as errors (CI sets ATELIER_WERROR=ON for tools/bootstrap)" OFF)

add_library(atelier_warnings INTERFACE)
target_compile_options(atelier_warnings INTERFACE ${ATELIER_WARNINGS} $<$<BOOL:${ATELIER_WERROR}>:-Werror>)

# ---------------------------------------------------------------- Linker
# lld links the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ATELIER_HAVE_LLD)
if(ATELIER_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# ---------------------------------------------------------------- Archives
# The engine and game archives are only ever linked into this build's programs, so a thin archive
# (a list of the object files) does instead of a copy of a few hundred megabytes of objects.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# ---------------------------------------------------------------- Unity
# A unity batch compiles a few sources of one folder as one translation unit, so the headers and
# the inline code they share are compiled once per batch. Batches never mix folders: a name that
# two files of different folders both keep to themselves (an anonymous-namespace helper) does not
# clash, and a batch's files share most of their headers. Small batches keep the rebuild after
# touching one file short.
#   ATELIER_UNITY=OFF        every file compiles alone (shows a file that forgot an include)
#   ATELIER_UNITY_BATCH=999  one batch per folder: shows every clash a future regrouping could meet
option(ATELIER_UNITY "Compile sources in small unity batches" ON)
set(ATELIER_UNITY_BATCH "" CACHE STRING "Sources per unity batch for every target (empty: each target's own)")

function(atelier_unity target batch)
  if(NOT ATELIER_UNITY)
    return()
  endif()
  if(ATELIER_UNITY_BATCH)
    set(batch ${ATELIER_UNITY_BATCH})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  # First pass: the sources of each folder; second: each folder cut into equal batches.
  set(folders "")
  foreach(src IN LISTS sources)
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(skip OR NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    cmake_path(GET rel PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    if(NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
      set(sources_${folder} "")
    endif()
    list(APPEND sources_${folder} ${src})
  endforeach()
  foreach(folder IN LISTS folders)
    list(LENGTH sources_${folder} n)
    math(EXPR batches "(${n} + ${batch} - 1) / ${batch}")
    set(index 0)
    foreach(src IN LISTS sources_${folder})
      math(EXPR chunk "${index} * ${batches} / ${n}")
      math(EXPR index "${index} + 1")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${folder}_${chunk})
    endforeach()
  endforeach()
  # A .cpp included into a unity file is no longer the main file: GCC would warn about every type
  # from an anonymous namespace used in a class.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# ---------------------------------------------------------------- Headers
# Each library and test program precompiles the standard headers, the heavy third-party headers
# and the engine headers that most of its files include (lists beside the targets); targets with
# the same flags share one with REUSE_FROM. CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off.
