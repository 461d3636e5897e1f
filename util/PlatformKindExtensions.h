#pragma once
#include "util/PlatformKind.h"

// The platform-kind tests.
class PlatformKindExtensions {
public:
    PlatformKindExtensions() = delete;

    // The engine's editor on Windows, macOS or Linux.
    static bool IsEditor(PlatformKind platform);
    // A desktop build on Windows, macOS or Linux.
    static bool IsStandalone(PlatformKind platform);
    static bool IsMobile(PlatformKind platform);

    // The kind of this build: Android, IPhonePlayer, or the desktop player of this system. We have no
    // editor, so a desktop development run asks for the editor's behaviour by setting the environment
    // variable QUARRION_EDITOR=1: the kind is then the editor of this system (LinuxEditor on Linux).
    // Read at every call.
    static PlatformKind CurrentPlatformKind();
};
