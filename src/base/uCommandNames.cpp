/*
 * Lists the command names that layouts use but nothing builds yet.
 */
#include "base/uCommandNames.h"

namespace
{
constexpr const char* cPlanned[] = {
    cmd::actFileSync,
    cmd::actFormatOptions,
};
} // namespace

std::span<const char* const> PlannedCommandNames()
{
    return cPlanned;
}
