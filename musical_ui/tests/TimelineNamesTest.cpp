// Every name that native code uses of the timeline strip's QML files exists in them.
#include "controllers/timeline/PlayheadQml.h"
#include "controllers/timeline/TimeLineCaesuraQml.h"
#include "controllers/editing/TimeLineEditorBarQml.h"
#include "controllers/timeline/TimeLineGlyphQml.h"
#include "controllers/timeline/TimeLineMarkerQml.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimeRegionQml.h"

#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// The expected names of one QML file, matched against a live instance by Check. The lists hold
// bare pointers and copy no text, so the strings must outlive the struct, as the constant tables
// of the headers do. Signals and functions are full signatures with parameter types, while
// properties and object names are plain names.
struct Names {
    const char* url;
    std::vector<const char*> properties;
    std::vector<const char*> signalNames;
    std::vector<const char*> functions;
    std::vector<const char*> objectNames;
};

// Taking the array by reference lets N be deduced, so a name added to a header's table is checked
// without a count to update here.
template <size_t N>
std::vector<const char*> List(const char* const (&names)[N])
{
    return std::vector<const char*>(names, names + N);
}

} // namespace

class TimelineNamesTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;

    // The caller owns the result and must test it for null: create() returns null when the file
    // does not load, and the warning then gives the QML errors. The object may outlive the
    // component, but not the engine.
    std::unique_ptr<QObject> Create(const char* url)
    {
        QQmlComponent component(&engine_, QUrl(QLatin1String(url)));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

    // A failing QVERIFY2 returns from this function only. The first missing name ends the check of
    // its file, and the caller goes on with the next file.
    void Check(QObject* object, const Names& names)
    {
        const QMetaObject* meta = object->metaObject();
        for (const char* name : names.properties)
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        // The lookup compares whole signatures, so a changed parameter type fails just like a
        // missing signal. Normalizing first makes spacing in the table irrelevant.
        for (const char* name : names.signalNames)
            QVERIFY2(meta->indexOfSignal(QMetaObject::normalizedSignature(name).constData()) >= 0, name);
        for (const char* name : names.functions)
            QVERIFY2(meta->indexOfMethod(QMetaObject::normalizedSignature(name).constData()) >= 0, name);
        // findChild searches all descendants but not the object itself, so the root's own
        // objectName would not be found.
        for (const char* name : names.objectNames)
            QVERIFY2(object->findChild<QObject*>(QLatin1String(name)), name);
    }

private slots:
    // Runs once before the tests, because imports are resolved when a component loads and the path
    // must be known by then.
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void everyNameExists()
    {
        namespace view = vell::qt::time_line;
        namespace bar = vell::qt::time_line_editor_bar;
        // The order is url, properties, signals, functions, object names. The four lists share one
        // type, so swapping two of them still compiles.
        const Names files[] = {
            {view::kUrl, List(view::kProperties), List(view::kSignals), {}, List(view::kObjectNames)},
            {vell::qt::playhead::kUrl, List(vell::qt::playhead::kProperties), {}, {},
             List(vell::qt::playhead::kObjectNames)},
            {vell::qt::time_region::kUrl, List(vell::qt::time_region::kProperties),
             List(vell::qt::time_region::kSignals), {}, List(vell::qt::time_region::kObjectNames)},
            {vell::qt::time_line_caesura::kUrl, List(vell::qt::time_line_caesura::kProperties),
             List(vell::qt::time_line_caesura::kSignals), {}, List(vell::qt::time_line_caesura::kObjectNames)},
            {vell::qt::time_line_marker::kUrl, List(vell::qt::time_line_marker::kProperties),
             List(vell::qt::time_line_marker::kSignals), {}, List(vell::qt::time_line_marker::kObjectNames)},
            {vell::qt::time_line_glyph::kUrl, List(vell::qt::time_line_glyph::kProperties),
             List(vell::qt::time_line_glyph::kSignals), {}, List(vell::qt::time_line_glyph::kObjectNames)},
            {bar::kUrl, List(bar::kProperties), List(bar::kSignals), {}, List(bar::kObjectNames)},
        };
        for (const Names& names : files) {
            std::unique_ptr<QObject> object = Create(names.url);
            // Unlike a failure inside Check, this one leaves the whole test, which also keeps a
            // null object from reaching Check.
            QVERIFY2(object, names.url);
            Check(object.get(), names);
        }

        // The bars region, which the bars view shades, and the rows the items go in.
        std::unique_ptr<QObject> timeline = Create(view::kUrl);
        auto* bars = timeline->property(view::kBarsRegion).value<QObject*>();
        QVERIFY(bars);
        // Check never reads the url, so the strip's own merely fills the field.
        Check(bars, {view::kUrl, List(view::kBarsRegionProperties), {}, {}, {}});
        // Stricter than Check: the property must also hold a visual item, since a null or another
        // type converts to a null pointer.
        for (const char* row : {view::kKeyMarkersBar, view::kTempoMarkersBar, view::kMeterMarkersBar,
                                view::kMarkersBar, view::kEditsBar, view::kEffectBar, view::kPlayheadItem})
            QVERIFY2(timeline->property(row).value<QQuickItem*>(), row);
        // The six right-hand buttons of the edit bar are buttons.
        std::unique_ptr<QObject> editBar = Create(bar::kUrl);
        for (const char* button : {bar::kEditButtonControl, bar::kDeleteButtonControl, bar::kUndoButtonControl,
                                   bar::kRedoButtonControl, bar::kSaveControl, bar::kShareControl})
            QVERIFY2(editBar->property(button).value<QQuickItem*>(), button);
    }
};

QTEST_MAIN(TimelineNamesTest)
#include "TimelineNamesTest.moc"
