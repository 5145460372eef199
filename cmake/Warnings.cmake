# Compiler flags shared by every target of the project.
add_library(ironvale_flags INTERFACE)
target_compile_options(ironvale_flags INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(IRONVALE_WERROR)
  target_compile_options(ironvale_flags INTERFACE -Werror)
endif()
if(IRONVALE_SANITIZE)
  target_compile_options(ironvale_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ironvale_flags INTERFACE -fsanitize=address,undefined)
endif()
if(IRONVALE_FUZZ)
  # The game's own code carries the coverage counters, so the fuzzers are guided through the loaders and not
  # only through their small entry files. clang 14 cannot assemble the function-type check's prologue in
  # some files ("Cannot represent a difference across sections"), so that one check is left out.
  target_compile_options(ironvale_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function -fno-omit-frame-pointer)
  target_link_options(ironvale_flags INTERFACE -fsanitize=address,undefined)
endif()
