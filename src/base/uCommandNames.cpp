#include "base/uCommandNames.h"

namespace
{
constexpr const char* cPlanned[] = {
    cmd::actFileSync,
    cmd::actViewThemes,
    cmd::actFormatOptions,
    cmd::actFormatResetToolbars,
    cmd::actChangeFormatToolbar,
    cmd::actChangeMainToolbar,
    cmd::actChangeViewToolbar,
};
} // namespace

std::span<const char* const> PlannedCommandNames()
{
    return cPlanned;
}
