/*
 * Names the code strings carried by the native side's status events. The device class and the two
 * managers compare an event's code with these texts, so a text that differs from the sent one
 * means the event is not acted on.
 */
#pragma once

// The status codes of the Play services extension.
struct ZPGooglePlayServicesConstant {
    static constexpr const char* ZP_MSG_SIMPLE_LOG = "ZP_PLAYSERVICES_LOG";
    static constexpr const char* ZP_MSG_PUSH_REGISTRATION_COMPLETED =
        "ZP_PLAYSERVICES_PUSH_REGISTRATION_COMPLETED";
    static constexpr const char* ZP_MSG_PUSH_NOTIFICATION_RECEIVED =
        "ZP_PLAYSERVICES_PUSH_NOTIFICATION_RECEIVED";
    static constexpr const char* ZP_MSG_GAME_SERVICE_SIGN_IN_SUCCESS =
        "ZP_PLAYSERVICES_GAME_SIGN_IN_SUCCESS";
    static constexpr const char* ZP_MSG_GAME_SERVICE_SIGN_IN_FAILED =
        "ZP_PLAYSERVICES_GAME_SIGN_IN_FAILED";
    static constexpr const char* ZP_MSG_GAME_SERVICE_GET_ALL_LEADERBOARDS =
        "ZP_PLAYSERVICES_GAME_GET_ALL_LEADERBOARDS";
};
