#pragma once

// The lock keys' state, for the status bar's NumLock and CapsLock panels. Only an X server lets a
// program read and set it (through its keyboard extension); elsewhere (Wayland, the offscreen
// platform) there is no TLockKeys and the panels are left out.

#include <QByteArray>
#include <memory>
#include <optional>

enum class TLockKey { lkNumLock, lkCapsLock };

class TLockKeys
{
public:
    virtual ~TLockKeys() = default;
    // Whether the lock is on; nullopt when it cannot be read now.
    virtual std::optional<bool> IsOn(TLockKey key) = 0;
    // Switches the lock over; false when the server does not allow it (or has no such lock).
    virtual bool Toggle(TLockKey key) = 0;
};

// The locks of the X server displayName names (empty: $DISPLAY), through its own connection;
// nullptr when no X server with the keyboard extension answers.
std::unique_ptr<TLockKeys> OpenX11LockKeys(const QByteArray& displayName = {});
