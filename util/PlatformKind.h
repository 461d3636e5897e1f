#pragma once

// What the game runs on. The editor kinds stand for a development run that asks for editor
// behaviour (see PlatformKindExtensions::CurrentPlatformKind).
enum class PlatformKind {
    WindowsEditor,
    OSXEditor,
    LinuxEditor,
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    Android,
    IPhonePlayer,
};
