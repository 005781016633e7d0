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
foreach(member "production;parseRoot" "production;appId" "production;restKey"
               "production;masterKey" "development;parseRoot" "development;appId"
               "development;restKey" "development;masterKey" "analyticsTrackingId"
               "iosLeaderboardId" "pushSenderId" "keyAffixes;affix1" "keyAffixes;affix2"
               "keyAffixes;affix3")
  string(JSON member_type ERROR_VARIABLE member_error TYPE "${ZP_SETTINGS_TEXT}" ${member})
  if(member_error OR NOT member_type STREQUAL "STRING")
    string(REPLACE ";" "." member_name "${member}")
    message(FATAL_ERROR "ZP_SETTINGS_FILE: '${member_name}' must be a text")
  endif()
endforeach()
if(ZP_SETTINGS_TEXT MATCHES "\\)zp_settings\"")
  message(FATAL_ERROR "ZP_SETTINGS_FILE: the text ')zp_settings\"' cannot be compiled in")
endif()

set(ZP_SETTINGS_SOURCE "${CMAKE_BINARY_DIR}/generated/ZPSettingsText.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ZPSettingsText.cpp.in" "${ZP_SETTINGS_SOURCE}" @ONLY)
target_sources(zp_game PRIVATE "${ZP_SETTINGS_SOURCE}")
