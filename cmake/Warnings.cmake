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
