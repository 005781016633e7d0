# The page: web/shell.html around the program, and the files it loads before the game starts
# (the authored content, the sounds and fonts the host build generated, the art as the host
# build rasterised it, and the settings the page is served with), in build/web/page.
set(ZP_WEB_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/ci" CACHE PATH
    "The desktop build whose tools made the generated content and the art's pictures")
set(ZP_WEB_SETTINGS_FILE "" CACHE FILEPATH
    "Settings (JSON) the page reads at its start in place of those built in (none: built in)")
# Without them the libraries and their tests still build, but not the page.
foreach(made content/fonts content/sounds web-sounds web-art/.complete)
  if(NOT EXISTS ${ZP_WEB_HOST_BUILD}/${made})
    message(WARNING "No ${made} in ${ZP_WEB_HOST_BUILD}, so no page: build the targets "
                    "zp_fonts zp_sounds zp_web_sounds zp_web_art there first (scripts/web.sh "
                    "does), then configure again")
    return()
  endif()
endforeach()

set(ZP_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
# The program's sources but the desktop's main(), its options and the headless driver.
foreach(desktop_only main ProgramOptions HeadlessDriver RecordedStart)
  list(REMOVE_ITEM ZP_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${desktop_only}.cpp)
endforeach()
add_executable(zpcat_web ${CMAKE_CURRENT_SOURCE_DIR}/WebMain.cpp ${ZP_APP_SOURCES})
set_target_properties(zpcat_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                           RUNTIME_OUTPUT_DIRECTORY ${ZP_WEB_PAGE_DIR})
target_link_libraries(zpcat_web PRIVATE zp_window_input zp_game zp_platform zp_warnings
                                        PkgConfig::SDL2)
target_compile_definitions(zpcat_web PRIVATE ZP_APP_VERSION="${PROJECT_VERSION}")
set(ZP_WEB_PACKED
    "${CMAKE_SOURCE_DIR}/content@/content"
    "${ZP_WEB_HOST_BUILD}/content@/generated"
    # The sounds as the host build encoded them, where the WAV files would be (those stay out).
    "${ZP_WEB_HOST_BUILD}/web-sounds@/generated/sounds"
    "${ZP_WEB_HOST_BUILD}/web-art@/web-art")
if(ZP_WEB_SETTINGS_FILE)
  list(APPEND ZP_WEB_PACKED "${ZP_WEB_SETTINGS_FILE}@/settings.json")
  set_property(TARGET zpcat_web APPEND PROPERTY LINK_DEPENDS ${ZP_WEB_SETTINGS_FILE})
endif()
set(ZP_WEB_PRELOADS)
foreach(packed ${ZP_WEB_PACKED})
  list(APPEND ZP_WEB_PRELOADS "SHELL:--preload-file ${packed}")
endforeach()
target_link_options(zpcat_web PRIVATE
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html" ${ZP_WEB_PRELOADS}
  # Debian's emcc 3.1.6 fails calling the HTML minifier (a list in its command line).
  -sMINIFY_HTML=0 "SHELL:--exclude-file *.complete"
  "SHELL:--exclude-file *.wav" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -lGL
  # SDL's audio calls Emscripten's autoResumeAudioContext and dynCall, which the link leaves out
  # unless asked (from a file: the names start with a dollar the shell would expand).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json)
file(GLOB ZP_WEB_SOUND_FILES ${ZP_WEB_HOST_BUILD}/web-sounds/*.ogg)
set_property(TARGET zpcat_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
                                                         ${ZP_WEB_HOST_BUILD}/web-art/.complete
                                                         ${ZP_WEB_SOUND_FILES})
