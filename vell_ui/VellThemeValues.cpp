/*
 * Computes the theme's colours, fonts and bevel width. Each colour is kept in a function-local
 * static, built on its first read and copied out from then on, while fonts are built anew on every
 * call. Several colours derive from others by calling their getters inside the initialiser, which
 * builds the base first whatever the order of reads. Such chains must stay free of cycles, because
 * a static that re-enters its own initialiser is undefined behaviour.
 */
#include "vell_ui/VellThemeValues.h"

namespace vell::qt {

namespace {

// As QML's Qt.rgba builds a colour from 8-bit channels divided by 255.
QColor Rgb(int red, int green, int blue)
{
    // Channels must be 0 to 255 so that the result stays within 0.0 to 1.0: 164 becomes about
    // 0.643. Alpha is fixed at 1.0, so colours made here are opaque.
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1.0f);
}

// As QML's Qt.lighter and Qt.darker: the factor becomes a whole percentage.
QColor Lighter(const QColor& colour, double factor)
{
    // Qt takes a factor of 100 as unchanged. One below 100 darkens instead: Qt turns lighter(80)
    // into darker(125).
    return colour.lighter(qRound(factor * 100.0));
}

QColor Darker(const QColor& colour, double factor)
{
    return colour.darker(qRound(factor * 100.0));
}

// As QML's Qt.font with a pixel size and a weight: the family stays the application's.
// Made at each read: a font kept past the application's end would outlive its engines.
QFont PixelFont(int pixelSize, bool bold)
{
    QFont font;
    font.setBold(bold);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

VellThemeValues::VellThemeValues(QObject* parent) : QObject(parent) {}

QColor VellThemeValues::DefaultTextColor()
{
    static const QColor colour = Rgb(164, 164, 164);
    return colour;
}

QColor VellThemeValues::DimTextColor()
{
    // 164 / 1.3 gives a grey of about 126.
    static const QColor colour = Darker(DefaultTextColor(), 1.3);
    return colour;
}

QColor VellThemeValues::DefaultTextHeaderColor()
{
    static const QColor colour = Rgb(128, 128, 128);
    return colour;
}

QColor VellThemeValues::LightTextColor()
{
    static const QColor colour = Rgb(232, 232, 232);
    return colour;
}

QColor VellThemeValues::TabSelectedTextColor()
{
    static const QColor colour = Rgb(255, 255, 255);
    return colour;
}

QColor VellThemeValues::HyperlinkTextColor()
{
    static const QColor colour = Rgb(0, 168, 228);
    return colour;
}

QFont VellThemeValues::DefaultFont()
{
    return PixelFont(14, false);
}

QFont VellThemeValues::SmallFont()
{
    return PixelFont(11, false);
}

QFont VellThemeValues::HeavyLabel()
{
    return PixelFont(14, true);
}

QFont VellThemeValues::DefaultMobileFont()
{
    return PixelFont(19, false);
}

QFont VellThemeValues::HeavyMobileFont()
{
    return PixelFont(19, true);
}

QFont VellThemeValues::MobileLabelFont()
{
    return PixelFont(25, false);
}

QColor VellThemeValues::DefaultBgColor()
{
    // The factor below 1 darkens the grey: 40 * 0.8 = 32. The worked values of the backgrounds
    // derived from it start at this 32.
    static const QColor colour = Lighter(Rgb(40, 40, 40), 0.8);
    return colour;
}

QColor VellThemeValues::DefaultBgColorPopup()
{
    // 32 * 1.2 gives about 38, and LighterBgColorPopup multiplies once more to reach about 46.
    static const QColor colour = Lighter(DefaultBgColor(), 1.2);
    return colour;
}

QColor VellThemeValues::LighterBgColorPopup()
{
    static const QColor colour = Lighter(DefaultBgColorPopup(), 1.2);
    return colour;
}

QColor VellThemeValues::DefaultBgUnselectedColor()
{
    // 32 / 1.3 gives a grey between 24 and 25, while the hover colour goes the other way, 32 *
    // 1.3, to between 41 and 42.
    static const QColor colour = Darker(DefaultBgColor(), 1.3);
    return colour;
}

QColor VellThemeValues::DefaultBgHoverColor()
{
    static const QColor colour = Lighter(DefaultBgColor(), 1.3);
    return colour;
}

QColor VellThemeValues::LightBackgroundColor()
{
    // At 27 this is darker than DefaultBgColor's 32 and close to DarkBackgroundColor, which is 32
    // / 1.2 or about 26.7.
    static const QColor colour = Rgb(27, 27, 27);
    return colour;
}

QColor VellThemeValues::DarkBackgroundColor()
{
    static const QColor colour = Darker(DefaultBgColor(), 1.2);
    return colour;
}

QColor VellThemeValues::LighterBackgroundColor()
{
    static const QColor colour = Lighter(DefaultBgColor(), 1.1);
    return colour;
}

QColor VellThemeValues::HighVisPopupUnselected()
{
    static const QColor colour = Rgb(102, 102, 102);
    return colour;
}

QColor VellThemeValues::HighVisPopupSelected()
{
    // 102 * 1.2 gives a grey of about 122.
    static const QColor colour = Lighter(HighVisPopupUnselected(), 1.2);
    return colour;
}

QColor VellThemeValues::LightBorderColor()
{
    static const QColor colour = Rgb(60, 60, 60);
    return colour;
}

QColor VellThemeValues::DefaultSelectedColor()
{
    static const QColor colour = Rgb(54, 54, 54);
    return colour;
}

QColor VellThemeValues::DefaultSelectedColorIntense()
{
    // 0.4 becomes lighter(40), which Qt runs as darker(250): (38, 165, 222) dims to about (15, 66,
    // 89) in the same hue.
    static const QColor colour = Lighter(DefaultSelectedColorIntenseOpaque(), 0.4);
    return colour;
}

QColor VellThemeValues::DefaultSelectedColorIntenseOpaque()
{
    static const QColor colour = Rgb(38, 165, 222);
    return colour;
}

QColor VellThemeValues::BevelDarkColor()
{
    static const QColor colour = Rgb(25, 25, 25);
    return colour;
}

QColor VellThemeValues::BevelLightColor()
{
    static const QColor colour = Rgb(60, 60, 60);
    return colour;
}

QColor VellThemeValues::CheckboxColor()
{
    static const QColor colour = Rgb(30, 124, 70);
    return colour;
}

int VellThemeValues::BevelWidth()
{
    return 1;
}

QColor VellThemeValues::OnIndicatorColor()
{
    // An SVG colour name, which QColor looks up; a name it cannot parse would give an invalid
    // colour, not a compile error.
    static const QColor colour = QColor(QStringLiteral("lawngreen"));
    return colour;
}

QColor VellThemeValues::OffIndicatorColor()
{
    static const QColor colour = QColor(QStringLiteral("dimgray"));
    return colour;
}

QColor VellThemeValues::FlowControlDefaultColor()
{
    // The short form doubles each digit, so #333 is #333333, a grey of 51.
    static const QColor colour = QColor(QStringLiteral("#333"));
    return colour;
}

QColor VellThemeValues::FermataColor()
{
    static const QColor colour = QColor(QStringLiteral("#6e3493"));
    return colour;
}

QColor VellThemeValues::RepeatColor()
{
    static const QColor colour = QColor(QStringLiteral("#DAA520"));
    return colour;
}

QColor VellThemeValues::VampColor()
{
    static const QColor colour = QColor(QStringLiteral("#00BFFF"));
    return colour;
}

QColor VellThemeValues::TransposeColor()
{
    static const QColor colour = QColor(QStringLiteral("#e9e900"));
    return colour;
}

QColor VellThemeValues::ClickColor()
{
    static const QColor colour = QColor(QStringLiteral("#00ab92"));
    return colour;
}

QColor VellThemeValues::CaesuraColor()
{
    static const QColor colour = QColor(QStringLiteral("#DC143C"));
    return colour;
}

} // namespace vell::qt
