#pragma once
// Device vibration. The desktop has no vibration motor, so this does nothing; callers still test
// GameManager::vibrate (true = switched off) first, so a device with one only changes this body.
namespace sf::game {

inline void vibrateDevice() {}

}  // namespace sf::game
