#pragma once

// Whether the Escape key is held down now, read from the X server through a connection of its
// own, so a thread that is not the user-interface thread can ask while that one is busy (a
// running script stops on Escape). Only an X server answers; elsewhere there is no probe.

#include <QByteArray>
#include <memory>

class TKeyProbe
{
public:
    virtual ~TKeyProbe() = default;
    // Use from one thread at a time.
    virtual bool IsEscapeDown() = 0;
};

// nullptr when no X server answers (Wayland, the offscreen platform).
std::unique_ptr<TKeyProbe> OpenX11KeyProbe(const QByteArray& displayName = {});
