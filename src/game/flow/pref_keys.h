#pragma once
// Every key the game keeps in the preference store, one constant each, so that a value written in
// one place reads back in another. Keys are case-sensitive ("Rated" and "rated" differ). Flags are
// text entries holding their own key (Prefs::setFlag); only their presence means anything.
#include <string>
#include <string_view>

namespace sf::game::prefkey {

// int: best score ever; tested for presence before it is read.
inline constexpr std::string_view HiScore = "HiScore";
// int: coins owned; 0 is stored when absent.
inline constexpr std::string_view coinScoreValue = "coinScoreValue";
// int: score of the play scene last left; nobody reads it.
inline constexpr std::string_view currentArcadeScore = "currentArcadeScore";
// int: highest boss-mode level reached (0-based level index); absent reads 0.
inline constexpr std::string_view arcade = "arcade";
// int: never written by the game, so it always reads 0; deleted by the menu when present.
inline constexpr std::string_view level = "level";
// int: life count written at start-up and quit; nobody reads it.
inline constexpr std::string_view lives = "lives";
// float: seconds since application start when a play scene was last created.
inline constexpr std::string_view TimeSinceLastPlay = "TimeSinceLastPlay";
// int: 1 grants a doubled ship for the next play scene; absent reads 0.
inline constexpr std::string_view doubleShip = "doubleShip";
// flag: vibration switched off.
inline constexpr std::string_view vibrateOff = "vibrateOff";
// flag: on-screen joystick shown.
inline constexpr std::string_view joystick = "joystick";
// flag: main-menu mute.
inline constexpr std::string_view muted = "muted";
// flag: the player opened the store page.
inline constexpr std::string_view rated = "rated";
// flag: read by the hourly tick and never written (a different key from "rated").
inline constexpr std::string_view Rated = "Rated";
// float: master volume 0..1; tested for presence before it is read.
inline constexpr std::string_view volume = "volume";
// int: ad personalisation, 1 personalised, 0 non-personalised, -1 not chosen yet.
inline constexpr std::string_view npa = "npa";
// text: the daily clock's deadline as a packed signed 64-bit local date-time; "0" = none.
inline constexpr std::string_view timer = "timer";
// text: tick count (100 ns since 0001-01-01) of the last chest opening, unsigned decimal.
inline constexpr std::string_view LastChestOpen = "LastChestOpen";

// text: this player's id on the leaderboards, made once at the first score sent.
inline constexpr std::string_view playerId = "playerId";

// text: ship skin n (1..7) unlocked, holding "ship<n>"; absent = locked.
inline std::string shipUnlocked(int n) { return "ship" + std::to_string(n) + "unlocked"; }
inline std::string shipUnlockedValue(int n) { return "ship" + std::to_string(n); }

}  // namespace sf::game::prefkey
