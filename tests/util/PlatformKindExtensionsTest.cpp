/*
 * Checks how platform kinds sort into editor, standalone and mobile, and which kind a Linux
 * desktop run reports for different values of QUARRION_EDITOR. Both tests walk a table and trace
 * the case at hand, so a failure names its row. The second one changes the environment of the
 * whole process, so each row holds an EditorVariable that undoes the change before the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "util/PlatformKindExtensions.h"

namespace {

// Sets QUARRION_EDITOR for one scope and puts back what was there.
class EditorVariable {
public:
    // A null value removes the variable, which is not the same as setting it to an empty string.
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned.
    explicit EditorVariable(const char* value)
    {
        if (const char* old = std::getenv("QUARRION_EDITOR"))
            _old = old;
        if (value)
            setenv("QUARRION_EDITOR", value, 1);
        else
            unsetenv("QUARRION_EDITOR");
    }
    ~EditorVariable()
    {
        if (_old)
            setenv("QUARRION_EDITOR", _old->c_str(), 1);
        else
            unsetenv("QUARRION_EDITOR");
    }

private:
    // Stays empty when the variable was unset, so the destructor removes it instead of leaving an
    // empty string behind.
    std::optional<std::string> _old;
};

}

TEST(PlatformKindExtensions, KindTests)
{
    struct Case {
        PlatformKind platform;
        bool editor, standalone, mobile;
    };
    const Case cases[] = {
        {PlatformKind::WindowsEditor, true, false, false}, {PlatformKind::OSXEditor, true, false, false},
        {PlatformKind::LinuxEditor, true, false, false},   {PlatformKind::WindowsPlayer, false, true, false},
        {PlatformKind::OSXPlayer, false, true, false},     {PlatformKind::LinuxPlayer, false, true, false},
        {PlatformKind::Android, false, false, true},       {PlatformKind::IPhonePlayer, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        EXPECT_EQ(PlatformKindExtensions::IsEditor(c.platform), c.editor);
        EXPECT_EQ(PlatformKindExtensions::IsStandalone(c.platform), c.standalone);
        EXPECT_EQ(PlatformKindExtensions::IsMobile(c.platform), c.mobile);
    }
}

#if defined(__linux__) && !defined(__ANDROID__)
TEST(PlatformKindExtensions, LinuxDesktopIsThePlayerUnlessADevelopmentRunAsksForTheEditor)
{
    struct Case {
        const char* value;  // null: unset
        PlatformKind expected;
    };
    // Only "1" selects the editor: "0", an empty string and "yes" give the player, just like no
    // variable.
    const Case cases[] = {
        {nullptr, PlatformKind::LinuxPlayer}, {"1", PlatformKind::LinuxEditor},   {"0", PlatformKind::LinuxPlayer},
        {"", PlatformKind::LinuxPlayer},      {"yes", PlatformKind::LinuxPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        EditorVariable variable(c.value);
        EXPECT_EQ(PlatformKindExtensions::CurrentPlatformKind(), c.expected);
    }
}
#endif
