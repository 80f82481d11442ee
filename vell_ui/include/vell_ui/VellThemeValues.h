/*
 * Declares the QML type that offers the theme's colours, fonts and bevel width as read-only
 * properties. Each property reads through a static getter, so native code can call the same getter
 * without an instance and gets the same value as QML. The instances hold no theme data of their
 * own. As the properties are CONSTANT and have no change signal, a getter must keep returning the
 * same value while the program runs, or QML bindings would go on showing the old one.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace vell::qt {

// The root of VellTheme: the theme's values, worked out once for the program rather than
// as bindings of every instance. Every component makes its own theme, so the main window
// alone makes hundreds, and each used to evaluate forty bindings when made.
class VellThemeValues : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Text colours
    Q_PROPERTY(QColor default_text_color READ DefaultTextColor CONSTANT)
    Q_PROPERTY(QColor dim_text_color READ DimTextColor CONSTANT)
    Q_PROPERTY(QColor default_text_header_color READ DefaultTextHeaderColor CONSTANT)
    Q_PROPERTY(QColor light_text_color READ LightTextColor CONSTANT)
    Q_PROPERTY(QColor tab_selected_text_color READ TabSelectedTextColor CONSTANT)
    Q_PROPERTY(QColor hyperlink_text_color READ HyperlinkTextColor CONSTANT)

    // Fonts: the application's default family at fixed pixel sizes
    Q_PROPERTY(QFont default_font READ DefaultFont CONSTANT)
    Q_PROPERTY(QFont small_font READ SmallFont CONSTANT)
    Q_PROPERTY(QFont heavy_label READ HeavyLabel CONSTANT)
    Q_PROPERTY(QFont default_mobile_font READ DefaultMobileFont CONSTANT)
    Q_PROPERTY(QFont heavy_mobile_font READ HeavyMobileFont CONSTANT)
    Q_PROPERTY(QFont mobile_label_font READ MobileLabelFont CONSTANT)

    // Backgrounds
    Q_PROPERTY(QColor default_bg_color READ DefaultBgColor CONSTANT)
    Q_PROPERTY(QColor default_bg_color_popup READ DefaultBgColorPopup CONSTANT)
    Q_PROPERTY(QColor lighter_bg_color_popup READ LighterBgColorPopup CONSTANT)
    Q_PROPERTY(QColor default_bg_unselected_color READ DefaultBgUnselectedColor CONSTANT)
    Q_PROPERTY(QColor default_bg_hover_color READ DefaultBgHoverColor CONSTANT)
    Q_PROPERTY(QColor light_background_color READ LightBackgroundColor CONSTANT)
    Q_PROPERTY(QColor dark_background_color READ DarkBackgroundColor CONSTANT)
    Q_PROPERTY(QColor lighter_background_color READ LighterBackgroundColor CONSTANT)
    Q_PROPERTY(QColor high_vis_popup_unselected READ HighVisPopupUnselected CONSTANT)
    Q_PROPERTY(QColor high_vis_popup_selected READ HighVisPopupSelected CONSTANT)
    Q_PROPERTY(QColor high_vis_blue_background READ HyperlinkTextColor CONSTANT)

    // Borders, selection, bevels and controls
    Q_PROPERTY(QColor light_border_color READ LightBorderColor CONSTANT)
    Q_PROPERTY(QColor default_selected_color READ DefaultSelectedColor CONSTANT)
    Q_PROPERTY(QColor default_selected_color_intense READ DefaultSelectedColorIntense CONSTANT)
    Q_PROPERTY(QColor default_selected_color_intense_opaque READ DefaultSelectedColorIntenseOpaque CONSTANT)
    Q_PROPERTY(QColor bevel_dark_color READ BevelDarkColor CONSTANT)
    Q_PROPERTY(QColor bevel_light_color READ BevelLightColor CONSTANT)
    Q_PROPERTY(QColor checkbox_color READ CheckboxColor CONSTANT)
    Q_PROPERTY(int bevel_width READ BevelWidth CONSTANT)
    Q_PROPERTY(QColor on_indicator_color READ OnIndicatorColor CONSTANT)
    Q_PROPERTY(QColor off_indicator_color READ OffIndicatorColor CONSTANT)

    // Flow-control statuses
    Q_PROPERTY(QColor flowControlDefaultColor READ FlowControlDefaultColor CONSTANT)
    Q_PROPERTY(QColor fermataColor READ FermataColor CONSTANT)
    Q_PROPERTY(QColor repeatColor READ RepeatColor CONSTANT)
    Q_PROPERTY(QColor vampColor READ VampColor CONSTANT)
    Q_PROPERTY(QColor transposeColor READ TransposeColor CONSTANT)
    Q_PROPERTY(QColor clickColor READ ClickColor CONSTANT)
    Q_PROPERTY(QColor caesuraColor READ CaesuraColor CONSTANT)

public:
    // The parent is optional because QML creates its elements through a constructor that needs no
    // arguments.
    explicit VellThemeValues(QObject* parent = nullptr);

    static QColor DefaultTextColor();
    // Derived from DefaultTextColor, so it follows any change made there.
    static QColor DimTextColor();
    static QColor DefaultTextHeaderColor();
    static QColor LightTextColor();
    static QColor TabSelectedTextColor();
    // Also read by the high_vis_blue_background property, so a change here alters a background as
    // well as link text.
    static QColor HyperlinkTextColor();

    // The font getters return a new QFont at each call, so a caller may alter its copy without
    // affecting others. Sizes are in pixels, not points, so they do not follow the screen's font
    // DPI.
    static QFont DefaultFont();
    static QFont SmallFont();
    static QFont HeavyLabel();
    static QFont DefaultMobileFont();
    static QFont HeavyMobileFont();
    static QFont MobileLabelFont();

    // The base of the popup, unselected, hover, dark and lighter backgrounds: changing it shifts
    // all of those. LightBackgroundColor and the two HighVisPopup colours are set apart from it
    // and stay as they are.
    static QColor DefaultBgColor();
    static QColor DefaultBgColorPopup();
    // Two steps from the base, as it derives from DefaultBgColorPopup; a change to that one's
    // factor moves this too.
    static QColor LighterBgColorPopup();
    static QColor DefaultBgUnselectedColor();
    static QColor DefaultBgHoverColor();
    static QColor LightBackgroundColor();
    static QColor DarkBackgroundColor();
    static QColor LighterBackgroundColor();
    static QColor HighVisPopupUnselected();
    static QColor HighVisPopupSelected();

    static QColor LightBorderColor();
    static QColor DefaultSelectedColor();
    // A dimmer shade of DefaultSelectedColorIntenseOpaque. Its alpha is full as well, so nothing
    // beneath it shows through; the two differ in brightness only.
    static QColor DefaultSelectedColorIntense();
    static QColor DefaultSelectedColorIntenseOpaque();
    static QColor BevelDarkColor();
    // The same grey as LightBorderColor, but set separately, so changing one leaves the other.
    static QColor BevelLightColor();
    static QColor CheckboxColor();
    static int BevelWidth();
    static QColor OnIndicatorColor();
    static QColor OffIndicatorColor();

    // The properties for these colours are spelled in camel case, unlike the underscored ones
    // above. QML has to use the exact spelling, since an unknown property reads as undefined
    // there.
    static QColor FlowControlDefaultColor();
    static QColor FermataColor();
    static QColor RepeatColor();
    static QColor VampColor();
    static QColor TransposeColor();
    static QColor ClickColor();
    static QColor CaesuraColor();
};

} // namespace vell::qt
