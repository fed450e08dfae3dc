/*
 * Answers whether Escape is down by opening its own X display connection and reading the server's
 * key bitmap at Escape's keycode. The probe owns the connection and closes it when destroyed.
 */
#include "platform/uKeyProbe.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace
{
class TX11KeyProbe : public TKeyProbe
{
public:
    explicit TX11KeyProbe(Display* display)
        : m_display(display)
        , m_escape(XKeysymToKeycode(display, XK_Escape))
    {
    }
    ~TX11KeyProbe() override { XCloseDisplay(m_display); }
    TX11KeyProbe(const TX11KeyProbe&) = delete;
    TX11KeyProbe& operator=(const TX11KeyProbe&) = delete;

    bool IsEscapeDown() override
    {
        // A keycode of 0 from XKeysymToKeycode means no key produces Escape in this keymap.
        if (m_escape == 0)
            return false;
        char keys[32] = {};
        XQueryKeymap(m_display, keys);
        // The 32 bytes hold one bit per keycode. For example, keycode 9 is in byte 9 / 8 = 1, at
        // bit 9 % 8 = 1.
        return (keys[m_escape / 8] & (1 << (m_escape % 8))) != 0;
    }

private:
    Display* m_display;
    KeyCode m_escape;
};
} // namespace

std::unique_ptr<TKeyProbe> OpenX11KeyProbe(const QByteArray& displayName)
{
    Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return nullptr;
    return std::make_unique<TX11KeyProbe>(display);
}
