#pragma once
// The five built-in hint icons: 16x16 icon files with 32-bit colour and
// alpha, in storage order information, warning, shield, error, red square.

#include <windows.h>

#include <cstdint>

constexpr int HintIconCount = 5;
constexpr int HintIconFileSize = 1150;

enum THintIconFile { hifInformation, hifWarning, hifShield, hifError, hifRedSquare };

extern const uint8_t HintIconFiles[HintIconCount][HintIconFileSize];

// An icon object made from one of the files; the caller owns it (DestroyIcon).
HICON CreateHintIcon(THintIconFile which);
