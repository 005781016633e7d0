# The web build (the `web` preset, Emscripten's toolchain): the libraries come from the folder
# scripts/web-deps.sh fills, found through their pkg-config files there and nowhere else.
set(ZP_WEB_DEPS_PREFIX "" CACHE PATH
    "The web libraries' prefix (default: the current build of scripts/web-deps.sh)")
if(NOT ZP_WEB_DEPS_PREFIX)
  if(DEFINED ENV{ZP_WEB_DEPS})
    set(ZP_WEB_DEPS_PREFIX $ENV{ZP_WEB_DEPS}/current)
  else()
    set(ZP_WEB_DEPS_PREFIX $ENV{HOME}/.cache/zpcat-web-deps/current)
  endif()
endif()
if(NOT EXISTS ${ZP_WEB_DEPS_PREFIX}/.complete)
  message(FATAL_ERROR "No finished web libraries in ${ZP_WEB_DEPS_PREFIX}: run "
                      "scripts/web-deps.sh first (or set ZP_WEB_DEPS_PREFIX)")
endif()
file(REAL_PATH ${ZP_WEB_DEPS_PREFIX} ZP_WEB_DEPS_PREFIX)
message(STATUS "Web libraries: ${ZP_WEB_DEPS_PREFIX}")
# Emscripten's toolchain searches its own sysroot only; the prefix joins it.
list(APPEND CMAKE_FIND_ROOT_PATH ${ZP_WEB_DEPS_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${ZP_WEB_DEPS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
# Static libraries: each target also carries the libraries its library stands on.
foreach(module sdl2 cairo libcrypto)
  string(TOUPPER ${module} name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  list(APPEND ZP_WEB_STATIC_LIBS ${${name}_STATIC_LIBRARIES})
endforeach()
target_link_libraries(PkgConfig::CAIRO INTERFACE -L${ZP_WEB_DEPS_PREFIX}/lib
                                                 ${CAIRO_STATIC_LIBRARIES})
# nlohmann-json is header only: the script copies the Debian package's headers into the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${ZP_WEB_DEPS_PREFIX}/include/nlohmann-json)

# The game throws and catches C++ exceptions (the JSON reader's errors among them); Emscripten
# only aborts on a throw unless both compiling and linking ask for them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_subdirectory(src/platform)
add_subdirectory(src)
add_subdirectory(src/app)
if(ZP_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/web)
endif()
