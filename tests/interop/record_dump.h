/*
 * Turns one save record into plain text in which two records are equal only if every printed field
 * is. Small helpers give each kind of value one exact form, and dump strings them together in a
 * fixed order. Tests compare whole dumps as strings, so field names, order and formats all have to
 * stay in step with the C# side.
 */
#pragma once
// Prints a save record in the same "name=value" lines as SaveInterop.cs's Dump, so a record read
// by our codec and one read by the platform's serializer can be compared line by line.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/data/record/player_data.h"

namespace interop {

// Prints the bit pattern in place of a decimal, so no rounding can hide a difference and 0 and -0
// stay distinct. For example, 12.5 gives "41480000". The buffer holds eight digits and the
// terminator.
inline std::string bits(float value) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", raw);
    return text;
}

// The leading "s" keeps an empty string ("s") apart from an absent one ("null"), and hex keeps
// line breaks inside a name from splitting a line. "AB" becomes "s4142".
inline std::string text(const std::optional<std::string>& value) {
    if (!value) return "null";
    std::string out = "s";
    char hex[3];
    // Unsigned matters: a negative char would widen to ffffffc3 in place of c3, and the three-byte
    // buffer would cut that to "ff".
    for (unsigned char c : *value) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        out += hex;
    }
    return out;
}

inline std::string flag(bool value) { return value ? "true" : "false"; }

// An absent list gives "null" and an empty one "[]"; the values 1 and 2 with a number printer give
// "[1,2]". The caller's print picks the element form and must return a std::string.
template <typename T, typename Print>
std::string list(const std::optional<std::vector<T>>& values, Print print) {
    if (!values) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < values->size(); ++i) out += (i ? "," : "") + print((*values)[i]);
    return out + "]";
}

// A field added to the record needs a line here and at the same place in the C# dump. Added to one
// side only, it makes every comparison fail; left out of both, it is never compared.
inline std::string dump(const game::PlayerDataSerializeable& r) {
    std::string o;
    auto line = [&](const std::string& name, const std::string& value) { o += name + "=" + value + "\n"; };
    auto number = [](std::int32_t v) { return std::to_string(v); };
    line("TotalCoin", number(r.TotalCoin));
    line("totalLightBombCount", number(r.totalLightBombCount));
    line("totalTornadoCount", number(r.totalTornadoCount));
    line("totalGorillaAttack", number(r.totalGorillaAttack));
    line("NitrosCount", number(r.NitrosCount));
    line("StarsList", list(r.StarsList, number));
    line("StarsListMultiplayer", list(r.StarsListMultiplayer, number));
    line("Rank", number(r.Rank));
    line("xpoints", number(r.xpoints));
    // The count separates an absent list from an empty one ("count:0") and exposes a length
    // mismatch before the entries follow.
    line("PlayersList", r.PlayersList ? "count:" + std::to_string(r.PlayersList->size()) : "null");
    if (r.PlayersList) {
        for (std::size_t i = 0; i < r.PlayersList->size(); ++i) {
            // Entries are plain values here, so there is no form for a null one. The C# dump
            // prints "PlayersList[2]=null" for such an entry, so the two dumps of that file differ
            // and the records have to be compared instead.
            const auto& e = (*r.PlayersList)[i];
            const std::string p = "PlayersList[" + std::to_string(i) + "].";
            line(p + "ID", number(e.ID));
            line(p + "Name", text(e.Name));
            line(p + "Speed", bits(e.Speed));
            line(p + "Aispeed", bits(e.Aispeed));
            line(p + "UnlockPrice", number(e.UnlockPrice));
            line(p + "UpgradePrice", number(e.UpgradePrice));
            line(p + "UpgradeLevel", number(e.UpgradeLevel));
            line(p + "Health", bits(e.Health));
            line(p + "ZoomValue", number(e.ZoomValue));
            line(p + "Accelration", bits(e.Accelration));
            line(p + "Range", bits(e.Range));
            line(p + "ZoomIndex", number(e.ZoomIndex));
            line(p + "Accuracy", bits(e.Accuracy));
            line(p + "isLocked", flag(e.isLocked));
            line(p + "isFullyUpgraded", flag(e.isFullyUpgraded));
        }
    }
    line("CurrentSelectedCharacter", number(r.CurrentSelectedCharacter));
    line("CurrentSelectedCharacterToBuy", number(r.CurrentSelectedCharacterToBuy));
    line("CurrentMode", number(r.CurrentMode));
    line("CurrentEnvironment", number(r.CurrentEnvironment));
    line("SelectedControl", number(r.SelectedControl));
    line("isSoundOn", flag(r.isSoundOn));
    line("isHighQuality", flag(r.isHighQuality));
    line("BestTime", list(r.BestTime, bits));
    line("LastWinCount", number(r.LastWinCount));
    line("playerName", text(r.playerName));
    line("isPlayerNameSet", flag(r.isPlayerNameSet));
    line("multiplayerLevel", number(r.multiplayerLevel));
    line("multiplayerLevelOnline", number(r.multiplayerLevelOnline));
    line("isNotFirstTime", flag(r.isNotFirstTime));
    line("isRateUSDone", flag(r.isRateUSDone));
    line("currentSelectLevel", number(r.currentSelectLevel));
    line("UnlimitedLevel", number(r.UnlimitedLevel));
    line("currentSelectLevelMultiPlayer", number(r.currentSelectLevelMultiPlayer));
    line("isNotFirstTimeGameStarted", flag(r.isNotFirstTimeGameStarted));
    line("LastUnlockedLevel", number(r.LastUnlockedLevel));
    line("LastUnlockedLevelMultiPlayer", number(r.LastUnlockedLevelMultiPlayer));
    line("SensivityValue", bits(r.SensivityValue));
    line("userId", text(r.userId));
    line("isLogedIn", flag(r.isLogedIn));
    line("isLogedInWithFB", flag(r.isLogedInWithFB));
    line("countryCode", text(r.countryCode));
    line("playerAwatarId", number(r.playerAwatarId));
    line("autoSelectCountry", flag(r.autoSelectCountry));
    line("isRemoveAds", flag(r.isRemoveAds));
    return o;
}

}  // namespace interop
