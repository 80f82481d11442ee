/*
 * Decides at start-up whether Qt Quick draws with OpenGL or with its own software renderer, and
 * returns a text that tells the choice. The cheap checks come first: the user's environment, the
 * platform, the device files. Only then is a real OpenGL context made to ask for its renderer's
 * name.
 */
#include "musical_ui/RendererChoice.h"

#include "musical_ui/HasScreen.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vell::qt {

namespace {

// The renderer string of the default OpenGL context; empty when none can be made.
QString OpenGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    // The surface must have the context's format, or making the context current on it may fail.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // The name is copied while the context is current, as the string belongs to OpenGL; it may
    // also be null.
    const QString name = renderer ? QString::fromLatin1(renderer) : QString();
    context.doneCurrent();
    return name;
}

} // namespace

bool RendererChoice::IsSoftwareRasterizer(const QString& renderer)
{
    // Mesa's rasterizers name themselves so: "llvmpipe (LLVM 15.0.6, 256 bits)",
    // "softpipe", "Software Rasterizer"; "swrast" is the driver's name for them.
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"}) {
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool RendererChoice::HasGraphicsDevice(const QString& deviceFolder)
{
    const QDir devices(deviceFolder);
    const QDir drm(devices.filePath(QStringLiteral("dri")));
    // Device nodes are not regular files, so QDir lists them only with the System filter. A
    // missing folder simply gives an empty list.
    return !drm.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System | QDir::Files).isEmpty() ||
           !devices.entryList({QStringLiteral("nvidia[0-9]*")}, QDir::System | QDir::Files).isEmpty();
}

// Needs the QGuiApplication to exist and must run before the first Quick window is made, since the
// graphics API cannot be changed after that.
QString RendererChoice::ChooseForThisMachine()
{
    // Either variable already tells Qt what to use, so nothing is set that could compete with it.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return QStringLiteral("chosen by the user");
    if (!HasScreen())
        return QStringLiteral("no screen");
    if (!HasGraphicsDevice(QStringLiteral("/dev"))) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return QStringLiteral("software, for a machine without a graphics device");
    }
    const QString renderer = OpenGlRenderer();
    // OpenGL that itself draws on the processor gains nothing over Qt's software renderer, so it
    // is treated like no OpenGL at all.
    if (renderer.isEmpty() || IsSoftwareRasterizer(renderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return QStringLiteral("software, for OpenGL ") +
               (renderer.isEmpty() ? QStringLiteral("that cannot be used") : renderer);
    }
    // Nothing is set here: Qt keeps its default graphics API.
    return QStringLiteral("OpenGL ") + renderer;
}

} // namespace vell::qt
