# What makes a build from scratch (CI, a fresh checkout) fast: unity sources and a fast linker.
#
# Unity sources join up to IRONVALE_UNITY_BATCH files of one folder into one translation unit, so the
# headers they share are read and their templates compiled once. The files of a folder therefore must not
# define the same file-local name (an anonymous-namespace helper or constant): give such a helper a precise
# name, or move a shared one to a header. A build through ccache goes without by default: the cache already
# skips unchanged sources, and one changed file would otherwise rebuild its whole batch. The asan preset
# turns it off, so that a source which lacks an include it needs still fails in CI.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(IRONVALE_SCRATCH_BUILD_DEFAULT OFF)
else()
  set(IRONVALE_SCRATCH_BUILD_DEFAULT ON)
endif()
option(IRONVALE_UNITY "Compile the sources of a folder in batches (unity sources)" ${IRONVALE_SCRATCH_BUILD_DEFAULT})
set(IRONVALE_UNITY_BATCH 8 CACHE STRING "Most sources of one folder in one unity source")

# Puts the sources of `target` into unity batches, folder by folder. Sources with their own compile
# definitions stay apart (CMake keeps those out of unity sources by itself).
function(ironvale_unity target)
  if(NOT IRONVALE_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(APPEND folders ${id})
    list(APPEND sources_of_${id} ${source})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(id IN LISTS folders)
    list(LENGTH sources_of_${id} count)
    set(index 0)
    foreach(source IN LISTS sources_of_${id})
      math(EXPR batch "${index} / ${IRONVALE_UNITY_BATCH}")
      string(REGEX REPLACE ".*_(src|tests)_" "\\1_" name "${id}")
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${name}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# lld links the test program, the game and the benchmarks several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld IRONVALE_HAVE_LLD)
if(IRONVALE_HAVE_LLD)
  target_link_options(ironvale_flags INTERFACE -fuse-ld=lld)
endif()
