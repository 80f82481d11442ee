#pragma once

#include <QString>

namespace vell::qt {

// Chooses how the windows are drawn, before the first one exists. Where OpenGL is only a
// software rasterizer (no graphics driver: a virtual machine, a remote or virtual X
// server), the scene graph's own software renderer draws the same windows: the rasterizer
// compiles a shader pipeline for every kind of item on the first frame, which kept the
// main window from showing for seconds, and then redraws every frame in full on the
// processor that also renders the sound. With a graphics driver nothing changes. A backend
// that the user chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is kept.
class RendererChoice {
public:
    // Whether an OpenGL renderer string names a software rasterizer.
    static bool IsSoftwareRasterizer(const QString& renderer);
    // Whether the device folder (/dev) holds a device that a graphics driver works
    // through: a DRM node, or the NVIDIA driver's own. Without one, OpenGL can only be a
    // software rasterizer, and asking it, which loads the rasterizer, costs a fifth of a
    // second for nothing.
    static bool HasGraphicsDevice(const QString& deviceFolder);
    // Unless the user chose a backend or the platform has no screen: switches to the
    // software renderer where the machine has no graphics device, or where OpenGL names a
    // software rasterizer or cannot be used at all. Returns what it found, for the
    // start-up trace.
    static QString ChooseForThisMachine();
};

} // namespace vell::qt
