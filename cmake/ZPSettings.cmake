# Compiles the game's settings file into zp_game. The repository holds only the development
# settings; a release build points ZP_SETTINGS_FILE at its own file, kept out of the tree.
set(ZP_SETTINGS_FILE "${CMAKE_SOURCE_DIR}/config/settings.dev.json"
    CACHE FILEPATH "Settings (JSON) compiled into the game")
if(NOT EXISTS "${ZP_SETTINGS_FILE}")
  message(FATAL_ERROR "ZP_SETTINGS_FILE: ${ZP_SETTINGS_FILE} does not exist")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZP_SETTINGS_FILE}")
file(READ "${ZP_SETTINGS_FILE}" ZP_SETTINGS_TEXT)

# Refuse a broken file here rather than at the game's start-up. Messages name members only:
# the file holds keys that must not reach a build log.
# The game holds no master key; a file that still names one is built without it.
foreach(member "production;parseRoot" "production;appId" "production;restKey"
               "development;parseRoot" "development;appId" "development;restKey"
               "analyticsTrackingId" "iosLeaderboardId" "pushSenderId" "keyAffixes;affix1"
               "keyAffixes;affix2" "keyAffixes;affix3")
  string(REPLACE ";" "." member_name "${member}")
  string(JSON member_type ERROR_VARIABLE member_error TYPE "${ZP_SETTINGS_TEXT}" ${member})
  if(member_error OR NOT member_type STREQUAL "STRING")
    message(FATAL_ERROR "ZP_SETTINGS_FILE: '${member_name}' must be a text")
  endif()
  string(JSON member_value GET "${ZP_SETTINGS_TEXT}" ${member})
  # A line break would go out as a request header of its own.
  if(member_value MATCHES "[\r\n]")
    message(FATAL_ERROR "ZP_SETTINGS_FILE: '${member_name}' must not hold line breaks")
  endif()
  # The keys travel with every request: in the clear only to this machine.
  if(member MATCHES "parseRoot$" AND NOT member_value MATCHES
     "^[hH][tT][tT][pP][sS]://|^[hH][tT][tT][pP]://(localhost|127\\.[0-9.]+|\\[::1\\])([:/]|$)")
    message(FATAL_ERROR "ZP_SETTINGS_FILE: '${member_name}' must be https, or http on this machine")
  endif()
endforeach()
if(ZP_SETTINGS_TEXT MATCHES "\\)zp_settings\"")
  message(FATAL_ERROR "ZP_SETTINGS_FILE: the text ')zp_settings\"' cannot be compiled in")
endif()

set(ZP_SETTINGS_SOURCE "${CMAKE_BINARY_DIR}/generated/ZPSettingsText.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ZPSettingsText.cpp.in" "${ZP_SETTINGS_SOURCE}" @ONLY)
target_sources(zp_game PRIVATE "${ZP_SETTINGS_SOURCE}")
