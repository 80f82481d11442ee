/*
 * Times when a newly mapped window first shows more than one colour, as the X server sees it. The
 * constructor subscribes to the root window's children, so a window counts only if it is mapped
 * afterwards, and the watch must exist before the program is launched. FirstFrame drives the rest:
 * it drains pending events through Handle_, which keeps titles and first-frame times in windows_,
 * then looks there for a match and otherwise waits on the connection. Events are timed as they are
 * drained, not when the server sent them.
 */
#include "WindowWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <stdexcept>

namespace bench {
namespace {

// A window that goes away while its pixels are read must not end the benchmark.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

WindowWatch::WindowWatch() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("no X display (DISPLAY is not set or not reachable)");
    int errorBase = 0;
    if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        XCloseDisplay(display_);
        throw std::runtime_error("the X server has no damage extension");
    }
    // Xlib's default handler ends the process on a protocol error; this replacement applies to the
    // whole process, not just this display.
    XSetErrorHandler(IgnoreError);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    // Waits until the server has processed the subscription, so that a program started next cannot
    // map its window unnoticed.
    XSync(display_, False);
}

WindowWatch::~WindowWatch()
{
    XCloseDisplay(display_);
}

std::string WindowWatch::Title_(unsigned long window) const
{
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so up to 4096 bytes of the title are read.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

bool WindowWatch::ShowsMoreThanOneColour_(unsigned long window) const
{
    XWindowAttributes attributes{};
    // XGetImage fails with a BadMatch error on a window that is not viewable.
    if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    // Every other pixel of every other row: a line of text is wider than that.
    const unsigned long first = XGetPixel(image, 0, 0);
    bool more = false;
    // Stops at the first differing pixel; a plain 1366 by 768 window costs the full 683 * 384 =
    // 262,272 reads.
    for (int y = 0; y < image->height && !more; y += 2) {
        for (int x = 0; x < image->width && !more; x += 2)
            more = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return more;
}

void WindowWatch::Handle_()
{
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Taken before the pixels are fetched, so that the cost of reading them is not added to
        // the launch.
        const Clock::time_point now = Clock::now();
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_)) {
            const Window window = event.xmap.window;
            XSelectInput(display_, window, PropertyChangeMask);
            XDamageCreate(display_, window, XDamageReportNonEmpty);
            windows_[window].title = Title_(window);
        } else if (event.type == PropertyNotify && windows_.count(event.xproperty.window) != 0) {
            // A title may be set or changed after mapping, and FirstFrame compares the latest one.
            windows_[event.xproperty.window].title = Title_(event.xproperty.window);
        } else if (event.type == damageEventBase_ + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            // The next change is reported only once this one is taken away.
            XDamageSubtract(display_, damage->damage, None, None);
            const auto seen = windows_.find(damage->drawable);
            if (seen != windows_.end() && !seen->second.firstFrame && ShowsMoreThanOneColour_(damage->drawable))
                seen->second.firstFrame = now;
        }
    }
}

std::optional<WindowWatch::Clock::time_point> WindowWatch::FirstFrame(const std::string& title,
                                                                       Clock::duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        Handle_();
        for (const auto& [window, seen] : windows_) {
            // Matches a prefix. Title and frame may arrive in either order, so both are checked
            // after each drain.
            if (seen.firstFrame && seen.title.rfind(title, 0) == 0)
                return seen.firstFrame;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        // Sleeps until the server sends something, for 50 ms at most, or less near the deadline:
        // with 20 ms left, 20 ms.
        poll(&connection, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

} // namespace bench
