#include "base/uCommandNames.h"

namespace
{
constexpr const char* cPlanned[] = {
    cmd::actFileSync,          cmd::actEditCopyAsHTML,    cmd::actViewThemes,
    cmd::actViewValidator,     cmd::actFormatOptions,     cmd::actFormatResetToolbars,
    cmd::actHelpAbout,         cmd::actHelpCheckNewVer,   cmd::actHelpFAQ,
    cmd::actHelpForum,         cmd::actHelpMailBug,       cmd::actHelpMailFeatures,
    cmd::actHelpMailInfo,      cmd::actHelpMailTip,       cmd::actHelpOnline,
    cmd::actHelpTessary,       cmd::actHelpTips,          cmd::actHelpWWW,
    cmd::actSVNAbout,          cmd::actSVNCheckModif,     cmd::actSVNCommit,
    cmd::actSVNDiff,           cmd::actSVNGraph,          cmd::actSVNHelp,
    cmd::actSVNRepoBrowser,    cmd::actSVNRevert,         cmd::actSVNSettings,
    cmd::actSVNShowLog,        cmd::actSVNUpdate,         cmd::actChangeFormatToolbar,
    cmd::actChangeMainToolbar, cmd::actChangeViewToolbar,
};
} // namespace

std::span<const char* const> PlannedCommandNames()
{
    return cPlanned;
}
