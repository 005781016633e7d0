# Include roots that hold only the folders a layer may see, so that the compiler refuses an include
# across the layers: the platform sees `platform/`, the game sees its own folders and the
# platform's, the program sees them all. Each root is a folder in the build tree whose entries are
# symbolic links to the source folders; the headers keep their one real file (ninja's dependency
# checks and #pragma once see through the link), and `#include "platform/..."` reads as before.

set(ZP_INCLUDE_ROOTS_DIR "${CMAKE_BINARY_DIR}/include-roots")

# zp_include_root(<target> <root name> <folder>...): makes the root <root name> with a link for
# each of the folders (relative to src/) and puts it on <target>'s public include path.
function(zp_include_root target root)
  set(root_dir "${ZP_INCLUDE_ROOTS_DIR}/${root}")
  file(MAKE_DIRECTORY "${root_dir}")
  foreach(folder ${ARGN})
    set(source "${CMAKE_SOURCE_DIR}/src/${folder}")
    if(NOT IS_DIRECTORY "${source}")
      message(FATAL_ERROR "zp_include_root: ${source} is not a folder")
    endif()
    file(CREATE_LINK "${source}" "${root_dir}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC "${root_dir}")
endfunction()
