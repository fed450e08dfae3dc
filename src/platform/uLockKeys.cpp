/*
 * Reads and switches Caps Lock and Num Lock through the X keyboard extension, over a connection
 * the object owns and closes. IsOn reads the locked modifiers of the core keyboard. Toggle locks
 * or unlocks the key's modifier, syncs, and reads the state back, so it reports success only when
 * the state really changed.
 */
#include "platform/uLockKeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace
{

class TX11LockKeys : public TLockKeys
{
public:
    explicit TX11LockKeys(Display* display)
        : m_display(display)
    {
    }
    ~TX11LockKeys() override { XCloseDisplay(m_display); }
    TX11LockKeys(const TX11LockKeys&) = delete;
    TX11LockKeys& operator=(const TX11LockKeys&) = delete;

    std::optional<bool> IsOn(TLockKey key) override
    {
        const unsigned int mask = MaskOf(key);
        if (mask == 0)
            return std::nullopt;
        XkbStateRec state{};
        // Every call asks the server again; nothing is cached.
        if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
            return std::nullopt;
        return (state.locked_mods & mask) != 0;
    }

    bool Toggle(TLockKey key) override
    {
        const std::optional<bool> on = IsOn(key);
        const unsigned int mask = MaskOf(key);
        if (!on || mask == 0)
            return false;
        // Sets the lock to the mask when it was off, and to 0 when it was on.
        if (!XkbLockModifiers(m_display, XkbUseCoreKbd, mask, *on ? 0 : mask))
            return false;
        // XSync waits until the server has handled the request, so the read back sees the new
        // state.
        XSync(m_display, False);
        return IsOn(key) == !*on;
    }

private:
    // The modifier a lock sets: Caps Lock is the core Lock modifier; Num Lock is whichever
    // modifier the keymap gives its key (none when no key carries it).
    unsigned int MaskOf(TLockKey key) const
    {
        if (key == TLockKey::lkCapsLock)
            return LockMask;
        // Zero when no key carries Num Lock; IsOn then gives nullopt and Toggle gives false.
        return XkbKeysymToModifiers(m_display, XK_Num_Lock);
    }

    Display* m_display;
};

} // namespace

std::unique_ptr<TLockKeys> OpenX11LockKeys(const QByteArray& displayName)
{
    // XkbOpenDisplay also checks the extension version and fails when there is no display or no
    // extension.
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    Display* display = XkbOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData(),
                                      nullptr, nullptr, &major, &minor, &reason);
    if (!display)
        return nullptr;
    return std::make_unique<TX11LockKeys>(display);
}
