#pragma once

// The button codes a remote control reports to the prompter.
namespace RemoteCodes {

enum : int {
    VolumePlus = 2,
    VolumeMinus = 4,
    Menu = 8,
    Play = 16,
    Right = 32,
    Left = 64,
    RightHeld = 128,
    LeftHeld = 256,
    MenuHeld = 512,
    PlayHeld = 1024,
    TakenOver = 2048,
    VolumePlusHeld = 4096,
    VolumeMinusHeld = 8192,
};

} // namespace RemoteCodes
