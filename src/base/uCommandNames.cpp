#include "base/uCommandNames.h"

namespace
{
constexpr const char* cPlanned[] = {
    cmd::actFileSync,          cmd::actEditCopyAsHTML,
    cmd::actViewConsole,       cmd::actViewThemes,
    cmd::actFormatOptions,     cmd::actFormatResetToolbars,
    cmd::actFormatScripts,     cmd::ActComm_F1,
    cmd::ActComm_F2,           cmd::ActComm_F3,
    cmd::ActComm_F4,           cmd::ActComm_F5,
    cmd::ActComm_F6,           cmd::ActComm_F7,
    cmd::ActComm_F8,           cmd::ActComm_F9,
    cmd::ActComm_F10,          cmd::ActComm_F11,
    cmd::ActComm_F12,          cmd::actChangeFormatToolbar,
    cmd::actChangeMainToolbar, cmd::actChangeViewToolbar,
};
} // namespace

std::span<const char* const> PlannedCommandNames()
{
    return cPlanned;
}
