/*
 * Sorts platform kinds into three groups that do not overlap and together cover the whole enum,
 * and finds the kind of the running program. The preprocessor settles the system; on desktops an
 * environment variable then chooses between editor and player. A kind added to the enum belongs to
 * no group until one of the tests names it.
 */
#include "util/PlatformKindExtensions.h"

#include <cstdlib>
#include <cstring>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

bool PlatformKindExtensions::IsEditor(PlatformKind platform)
{
    return platform == PlatformKind::WindowsEditor || platform == PlatformKind::OSXEditor ||
           platform == PlatformKind::LinuxEditor;
}

bool PlatformKindExtensions::IsStandalone(PlatformKind platform)
{
    return platform == PlatformKind::WindowsPlayer || platform == PlatformKind::OSXPlayer ||
           platform == PlatformKind::LinuxPlayer;
}

bool PlatformKindExtensions::IsMobile(PlatformKind platform)
{
    return platform == PlatformKind::Android || platform == PlatformKind::IPhonePlayer;
}

PlatformKind PlatformKindExtensions::CurrentPlatformKind()
{
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__) && (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return PlatformKind::IPhonePlayer;
#else
    const char* editor = std::getenv("QUARRION_EDITOR");
    // An unset variable gives null, which must not reach strcmp. Only the exact text "1" counts,
    // so "true" still means the player.
    const bool asEditor = editor && std::strcmp(editor, "1") == 0;
#if defined(_WIN32)
    return asEditor ? PlatformKind::WindowsEditor : PlatformKind::WindowsPlayer;
#elif defined(__APPLE__)
    return asEditor ? PlatformKind::OSXEditor : PlatformKind::OSXPlayer;
#else
    return asEditor ? PlatformKind::LinuxEditor : PlatformKind::LinuxPlayer;
#endif
#endif
}
