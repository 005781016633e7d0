/*
 * Opens the store "game", fills in missing values and keeps the player's records and settings
 * there. The set methods write whatever they are given, with negatives raised to 0; the update
 * methods first ask beatsRecord whether the run did better. initShareGameObject must run before
 * the rest, because they all reach the store through sharedGameObj.
 */
#include <limits>

#include "game/ZPGlobal.h"
#include "game/ZPSaturatedInt.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/store/StoreDirectory.h"

using nlohmann::json;

namespace {

// A value that start-up replaces with its default.
bool needsDefault(const json& data, const char* key) {
    // A missing key, a null or a negative number such as -5 is replaced. Text or another non-null
    // type is left alone, and the readers below cope with it.
    if (!data.contains(key)) return true;
    const json& value = data[key];
    return value.is_null() || (value.is_number() && value.get<double>() < 0);
}

int storedInt(const json& data, const char* key) {
    // Anything but a number reads as 0. The number is taken as a double first, since a stored
    // value may lie outside the range of int.
    if (!data.contains(key) || !data[key].is_number()) return 0;
    return zpSaturatedInt(data[key].get<double>());
}

bool storedEquals(const json& data, const char* key, int expected) {
    // Compares as double, so a stored 1.0 equals 1 but 0.5 does not. A missing or non-numeric
    // value equals nothing.
    return data.contains(key) && data[key].is_number() && data[key].get<double>() == expected;
}

}  // namespace

void ZPGlobal::initShareGameObject() {
    sharedGameObj = platform::current::stores().open("game");
    json& data = sharedGameObj->data();
    // Gathers all the repairs into one write: the setters below get false for flushOnDisk, and the
    // single flush comes at the end.
    bool needsFlush = false;
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_MAX_SCORE)) {
        data[ZP_INT_SRD_OBJ_KEY_MAX_SCORE] = 0;
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_SOUND_STATE)) {
        // Sound starts switched on.
        data[ZP_INT_SRD_OBJ_KEY_SOUND_STATE] = 1;
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_FINGERPRINT_POSITION)) {
        // The value 0 places the control on the right.
        data[ZP_INT_SRD_OBJ_KEY_FINGERPRINT_POSITION] = 0;
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_PLAYED_TIMES)) {
        setPlayedTimes(0, false);
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_MAX_TRAVELED)) {
        setMaxTraveledMeters(0, false);
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_1)) {
        setMaxAvoidedEnemy1(0, false);
        needsFlush = true;
    }
    if (needsDefault(data, ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_2)) {
        setMaxAvoidedEnemy2(0, false);
        needsFlush = true;
    }
    // A refused write leaves the values in memory; play goes on with them.
    if (needsFlush) sharedGameObj->flush();
    // Read after the defaults are in place, so the count in memory starts from the stored one.
    playedTimes = storedInt(data, ZP_INT_SRD_OBJ_KEY_PLAYED_TIMES);
}

void ZPGlobal::storeRecord(const char* key, int value, bool flushOnDisk) {
    sharedGameObj->data()[key] = value < 0 ? 0 : value;
    if (flushOnDisk) sharedGameObj->flush();
}

bool ZPGlobal::beatsRecord(const char* key, int runValue) const {
    const json& data = sharedGameObj->data();
    // The comparison is strict: with 120 stored, a run of 120 writes nothing and 121 does. A
    // missing or non-numeric record gives false and is therefore not overwritten.
    return data.contains(key) && data[key].is_number() && runValue > data[key].get<double>();
}

void ZPGlobal::setPlayedTimes(int times, bool flushOnDisk) {
    // Clamped here as well as in storeRecord, so that the count in memory and the stored one
    // agree.
    playedTimes = times < 0 ? 0 : times;
    storeRecord(ZP_INT_SRD_OBJ_KEY_PLAYED_TIMES, playedTimes, flushOnDisk);
}

void ZPGlobal::increasePlayedTimes() {
    // The count stops at its limit rather than wrap to a negative number and so to 0.
    const bool atLimit = playedTimes == std::numeric_limits<int>::max();
    setPlayedTimes(atLimit ? playedTimes : playedTimes + 1, true);
}

void ZPGlobal::setMaxScore(int score, bool flushOnDisk) {
    // Replaces the record even with a lower score; updateMaxScoreIfNeeded is the way to keep the
    // best one.
    storeRecord(ZP_INT_SRD_OBJ_KEY_MAX_SCORE, score, flushOnDisk);
}

void ZPGlobal::updateMaxScoreIfNeeded(bool flushOnDisk) {
    if (beatsRecord(ZP_INT_SRD_OBJ_KEY_MAX_SCORE, playerScore)) {
        setMaxScore(playerScore, flushOnDisk);
    }
}

void ZPGlobal::setMaxTraveledMeters(int meters, bool flushOnDisk) {
    storeRecord(ZP_INT_SRD_OBJ_KEY_MAX_TRAVELED, meters, flushOnDisk);
}

void ZPGlobal::updateMaxTraveledMetersIfNeeded(bool flushOnDisk) {
    if (beatsRecord(ZP_INT_SRD_OBJ_KEY_MAX_TRAVELED, traveledMeters)) {
        setMaxTraveledMeters(traveledMeters, flushOnDisk);
    }
}

void ZPGlobal::setMaxAvoidedEnemy1(int enemy1, bool flushOnDisk) {
    storeRecord(ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_1, enemy1, flushOnDisk);
}

void ZPGlobal::updateMaxAvoidedEnemy1_IfNeeded(bool flushOnDisk) {
    if (beatsRecord(ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_1, avoidedEnemy1)) {
        setMaxAvoidedEnemy1(avoidedEnemy1, flushOnDisk);
    }
}

void ZPGlobal::setMaxAvoidedEnemy2(int enemy2, bool flushOnDisk) {
    storeRecord(ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_2, enemy2, flushOnDisk);
}

void ZPGlobal::updateMaxAvoidedEnemy2_IfNeeded(bool flushOnDisk) {
    if (beatsRecord(ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_2, avoidedEnemy2)) {
        setMaxAvoidedEnemy2(avoidedEnemy2, flushOnDisk);
    }
}

bool ZPGlobal::isApplicationSoundEnabled() const {
    // Reports the remembered choice, not the volume at this moment, which may still be fading.
    return storedEquals(sharedGameObj->data(), ZP_INT_SRD_OBJ_KEY_SOUND_STATE, 1);
}

void ZPGlobal::changeFingerprintGameControllerPositionState(bool bottomRight) {
    sharedGameObj->data()[ZP_INT_SRD_OBJ_KEY_FINGERPRINT_POSITION] = bottomRight ? 0 : 1;
    sharedGameObj->flush();
}

bool ZPGlobal::isFingerprintGameControllerOnRight() const {
    // A value that is not a number matches neither side and so reads as not on the right.
    return storedEquals(sharedGameObj->data(), ZP_INT_SRD_OBJ_KEY_FINGERPRINT_POSITION, 0);
}
