/*
 * Sets up a time bar item in QML and decides when it is visible. Scale changes arrive at
 * SetViewScale, which stores the scale and then shows or hides a beat line through Show and Hide;
 * these switch visibility at once or go through the QML fade functions. Full bars take the new
 * scale but are never hidden by it.
 */
#include "controllers/bars/BarController.h"

#include "controllers/timeline/TimeBarQml.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace vell::qt {

namespace bar = time_bar;

namespace {

// The QML function of a method signature, by its name.
QByteArray FunctionName(const char* signature)
{
    // invokeMethod takes the bare function name, without the parameter list.
    const QByteArray name(signature);
    return name.left(name.indexOf('('));
}

} // namespace

BarController::BarController(const std::string& label, int basePos, bool isBar, double viewScale,
                             QQmlApplicationEngine* engine, QQuickItem* parent)
    : QmlController(engine, QUrl(QLatin1String(bar::kUrl)), parent, true, {}), isBar_(isBar)
{
    if (qmlObject_) {
        qmlObject_->setProperty(bar::kBasePos, basePos);
        qmlObject_->setProperty(bar::kBarLabel, QString::fromStdString(label));
        qmlObject_->setProperty(bar::kIsBar, isBar);
    }
    // viewScale_ starts at 1.0, so a beat created at 1.0 changes nothing here, while one created
    // at 0.5 is below the threshold of 1.0 and hidden at once.
    SetViewScale(viewScale, true);
}

void BarController::SetViewScale(double scale, bool immediate)
{
    if (scale == viewScale_)
        return;
    // Stored first, because BelowThreshold_ compares this value.
    viewScale_ = scale;
    if (qmlObject_)
        qmlObject_->setProperty(bar::kViewScale, scale);
    if (isBar_)
        return;
    if (BelowThreshold_())
        Hide(immediate);
    else
        Show(immediate);
}

void BarController::Show(bool immediate)
{
    if (!immediate)
        FadeIn();
    else if (qmlObject_ && !BelowThreshold_())
        SetVisible(true);
}

void BarController::Hide(bool immediate)
{
    if (!immediate)
        FadeOut();
    else if (qmlObject_)
        SetVisible(false);
}

void BarController::FadeIn()
{
    // Checked here too, as FadeIn can be called without Show.
    if (qmlObject_ && !BelowThreshold_())
        QMetaObject::invokeMethod(qmlObject_, FunctionName(bar::kFadeInMethod).constData());
}

void BarController::FadeOut()
{
    if (qmlObject_)
        QMetaObject::invokeMethod(qmlObject_, FunctionName(bar::kFadeOutMethod).constData());
}

void BarController::SetIsEndBar(bool isEndBar)
{
    if (qmlObject_)
        qmlObject_->setProperty(bar::kIsEndBar, isEndBar);
}

void BarController::SetShowLabel(bool show)
{
    if (qmlObject_)
        qmlObject_->setProperty(bar::kShowLabel, show);
}

} // namespace vell::qt
