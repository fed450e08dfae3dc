#include "base/uCommandNames.h"

namespace
{
constexpr const char* cPlanned[] = {
    cmd::actFileSync,
    cmd::actEditCopyAsHTML,
    cmd::actViewConsole,
    cmd::actViewThemes,
    cmd::actViewValidator,
    cmd::actFormatOptions,
    cmd::actFormatResetToolbars,
    cmd::actFormatScripts,
    cmd::actHelpAbout,
    cmd::actHelpCheckNewVer,
    cmd::actHelpFAQ,
    cmd::actHelpForum,
    cmd::actHelpMailBug,
    cmd::actHelpMailFeatures,
    cmd::actHelpMailInfo,
    cmd::actHelpMailTip,
    cmd::actHelpOnline,
    cmd::actHelpTessary,
    cmd::actHelpTips,
    cmd::actHelpWWW,
    cmd::actSVNAbout,
    cmd::actSVNCheckModif,
    cmd::actSVNCommit,
    cmd::actSVNDiff,
    cmd::actSVNGraph,
    cmd::actSVNHelp,
    cmd::actSVNRepoBrowser,
    cmd::actSVNRevert,
    cmd::actSVNSettings,
    cmd::actSVNShowLog,
    cmd::actSVNUpdate,
    cmd::ActComm_F1,
    cmd::ActComm_F2,
    cmd::ActComm_F3,
    cmd::ActComm_F4,
    cmd::ActComm_F5,
    cmd::ActComm_F6,
    cmd::ActComm_F7,
    cmd::ActComm_F8,
    cmd::ActComm_F9,
    cmd::ActComm_F10,
    cmd::ActComm_F11,
    cmd::ActComm_F12,
    cmd::actChangeFormatToolbar,
    cmd::actChangeMainToolbar,
    cmd::actChangeViewToolbar,
};
} // namespace

std::span<const char* const> PlannedCommandNames()
{
    return cPlanned;
}
