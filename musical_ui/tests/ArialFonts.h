#pragma once

// The fonts that "Arial" resolves to on common Linux desktops, each loaded from its own files
// so that a test lays text out in the same font on every machine: DejaVu Sans where nothing
// else is installed, Liberation Sans (fonts-liberation2) on most desktops, Nimbus Sans
// (fonts-urw-base35, which Ghostscript brings). scripts/install-deps installs all three.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace arial_fonts {

struct Font {
    const char* family;
    const char* regular;
    const char* bold;
};

inline constexpr Font kFonts[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"Nimbus Sans", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
     "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf"},
};

// Before the application is made: fontconfig keeps the machine's configuration (hinting and
// the like) but finds none of its fonts, so that the fonts a test loads are the only ones,
// and a font installed on the machine under the same name (in another format) cannot stand in.
inline void HideMachineFonts()
{
    static QTemporaryDir folder;
    const QString machine = qEnvironmentVariable("FONTCONFIG_FILE", QStringLiteral("/etc/fonts/fonts.conf"));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig>\n  <include ignore_missing=\"yes\">%1</include>\n"
                              "  <reset-dirs/>\n</fontconfig>\n")
                   .arg(machine.toHtmlEscaped())
                   .toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
}

// Loads the font's files (once) and makes it the one "Arial" resolves to; what is wrong, or
// nothing.
inline QString UseForArial(const Font& font)
{
    static QSet<QString> loaded;
    const QString family = QLatin1String(font.family);
    if (!loaded.contains(family)) {
        for (const char* file : {font.regular, font.bold}) {
            if (!QFile::exists(QLatin1String(file)))
                return QStringLiteral("%1 is missing: scripts/install-deps installs it").arg(QLatin1String(file));
            if (QFontDatabase::addApplicationFont(QLatin1String(file)) < 0)
                return QStringLiteral("%1 does not load").arg(QLatin1String(file));
        }
        loaded.insert(family);
    }
    QFont::removeSubstitutions(QStringLiteral("Arial"));
    QFont::insertSubstitution(QStringLiteral("Arial"), family);
    QFont arial;
    arial.setFamilies({QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    const QString resolved = QFontInfo(arial).family();
    if (resolved != family)
        return QStringLiteral("\"Arial\" resolves to %1, not %2").arg(resolved, family);
    return {};
}

} // namespace arial_fonts
