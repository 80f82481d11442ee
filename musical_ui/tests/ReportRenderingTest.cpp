// The printing step of the event report: SVG icons in place of image references, drawn to
// scale, and the icon map.
#include "controllers/report/ExportManager.h"
#include "controllers/report/SvgInlineObject.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using vell::qt::ExportManager;
using vell::qt::SvgInlineObject;

namespace {

struct InlineObject {
    QString key;
    QSizeF size;
};

// The SVG objects and the image names left in the document, in text order.
void Contents(const QTextDocument& document, std::vector<InlineObject>& objects, QStringList& images)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() == SvgInlineObject::kObjectType)
                objects.push_back({format.stringProperty(SvgInlineObject::kKeyProperty),
                                   QSizeF(format.doubleProperty(SvgInlineObject::kWidthProperty),
                                          format.doubleProperty(SvgInlineObject::kHeightProperty))});
            else if (format.isImageFormat())
                images << format.toImageFormat().name();
        }
}

bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

} // namespace

class ReportRenderingTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Draws the icon of key into the 12 x 12 square at (10, 10) of a white 40 x 40 image.
    static QImage DrawKey(const QHash<QString, QString>& iconMap, const QString& key)
    {
        SvgInlineObject object(iconMap, nullptr);
        QTextCharFormat format;
        format.setProperty(SvgInlineObject::kKeyProperty, key);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        object.drawObject(&painter, QRectF(10, 10, 12, 12), nullptr, 0, format);
        painter.end();
        return image;
    }

    // Draws an SVG file of that text the same way.
    QImage Draw(const QByteArray& svg)
    {
        const QString path = folder_.filePath(QStringLiteral("icon.svg"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
            return {};
        file.close();
        return DrawKey({{QStringLiteral("key"), path}}, QStringLiteral("key"));
    }

    // The rectangle of dark pixels.
    static QRect DarkArea(const QImage& image)
    {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsDark(image, x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    }

private slots:
    void aSizeThatIsNotPositiveIsTwelve()
    {
        SvgInlineObject object({}, nullptr);
        QTextCharFormat format;
        format.setProperty(SvgInlineObject::kWidthProperty, 0.0);
        format.setProperty(SvgInlineObject::kHeightProperty, -1.0);
        QCOMPARE(object.intrinsicSize(nullptr, 0, format), QSizeF(12, 12));
        format.setProperty(SvgInlineObject::kWidthProperty, 20.0);
        format.setProperty(SvgInlineObject::kHeightProperty, 10.0);
        QCOMPARE(object.intrinsicSize(nullptr, 0, format), QSizeF(20, 10));
    }

    void aWideIconIsDrawnToScaleAndCentred()
    {
        const QImage image = Draw("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 12'>"
                                  "<rect width='24' height='12' fill='#000'/></svg>");
        QCOMPARE(DarkArea(image), QRect(10, 13, 12, 6));
    }

    void anIconWithoutViewBoxOrSizeIsDrawnFromAThousandSquare()
    {
        QSvgRenderer empty(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"));
        QVERIFY(empty.isValid());
        QCOMPARE(SvgInlineObject::SourceBox(empty), QRectF(0, 0, 1000, 1000));

        // A drawing without either is drawn from its own bounds, which Qt takes as the view
        // box: 500 x 1000 is a narrow upright icon, centred.
        const QImage image = Draw("<svg xmlns='http://www.w3.org/2000/svg'>"
                                  "<rect width='500' height='1000' fill='#000'/></svg>");
        QCOMPARE(DarkArea(image), QRect(13, 10, 6, 12));
    }

    void aKeyWithoutIconOrAnInvalidIconDrawsNothing()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^SVG INVALID key= .*path= ")));
        QCOMPARE(DarkArea(Draw("not an svg")), QRect());

        QCOMPARE(DarkArea(DrawKey({}, QStringLiteral("icon-none"))), QRect());
    }

    void imagesBecomeSvgObjectsOfTheirSize()
    {
        QTextDocument document;
        document.setHtml(QStringLiteral("<p><img src='icon-cut'> <img src='notehead-8'> <img src='notehead-5'> "
                                        "<img src='icon-check' width='12' height='12'/> <img src='vell-logo'></p>"));
        QTest::ignoreMessage(QtDebugMsg, "  -> no SVG mapping for key notehead-5");
        ExportManager::ReplaceImagesWithSvgObjects(document, ExportManager::BuildIconMap(QStringLiteral("Tessaly")));

        std::vector<InlineObject> objects;
        QStringList images;
        Contents(document, objects, images);
        QCOMPARE(objects.size(), size_t(4));
        QCOMPARE(objects[0].key, QStringLiteral("icon-cut"));
        QCOMPARE(objects[0].size, QSizeF(12, 12));
        QCOMPARE(objects[1].key, QStringLiteral("notehead-8"));
        QCOMPARE(objects[1].size, QSizeF(10, 10));
        QCOMPARE(objects[2].key, QStringLiteral("icon-check"));
        QCOMPARE(objects[2].size, QSizeF(12, 12));
        QCOMPARE(objects[3].key, QStringLiteral("vell-logo"));
        QCOMPARE(objects[3].size, QSizeF(35, 35));
        QCOMPARE(images, QStringList{QStringLiteral("notehead-5")});
    }

    void theProductChoosesTheLogo()
    {
        QCOMPARE(ExportManager::BuildIconMap(QStringLiteral("Pellmora")).value(QStringLiteral("vell-logo")),
                 QStringLiteral(":/images/pm_icon.svg"));
        QCOMPARE(ExportManager::BuildIconMap(QStringLiteral("Tessaly")).value(QStringLiteral("vell-logo")),
                 QStringLiteral(":/images/ty_icon.svg"));
        // Every drawing the map names is there.
        const auto map = ExportManager::BuildIconMap(QStringLiteral("Tessaly"));
        for (auto it = map.begin(); it != map.end(); ++it)
            QVERIFY2(QFile::exists(it.value()), qPrintable(it.value()));
        QVERIFY(map.contains(QStringLiteral("notehead-8")));
        QVERIFY(!map.contains(QStringLiteral("notehead-5")));
    }
};

QTEST_MAIN(ReportRenderingTest)
#include "ReportRenderingTest.moc"
