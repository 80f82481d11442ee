import QtQuick
import QtTest
import com.marrowlane.vell_ui

TestCase {
    name: "VellTheme"

    VellTheme { id: theme }
    VellTheme { id: other }

    function test_colors_data() {
        return [
            { tag: "default_text_color", value: "#a4a4a4" },
            { tag: "dim_text_color", value: "#7e7e7e" },
            { tag: "default_text_header_color", value: "#808080" },
            { tag: "light_text_color", value: "#e8e8e8" },
            { tag: "tab_selected_text_color", value: "#ffffff" },
            { tag: "hyperlink_text_color", value: "#00a8e4" },
            { tag: "default_bg_color", value: "#202020" },
            { tag: "default_bg_color_popup", value: "#262626" },
            { tag: "lighter_bg_color_popup", value: "#2e2e2e" },
            { tag: "default_bg_unselected_color", value: "#191919" },
            { tag: "default_bg_hover_color", value: "#2a2a2a" },
            { tag: "light_background_color", value: "#1b1b1b" },
            { tag: "dark_background_color", value: "#1b1b1b" },
            { tag: "lighter_background_color", value: "#232323" },
            { tag: "high_vis_popup_unselected", value: "#666666" },
            { tag: "high_vis_popup_selected", value: "#7a7a7a" },
            { tag: "high_vis_blue_background", value: "#00a8e4" },
            { tag: "light_border_color", value: "#3c3c3c" },
            { tag: "default_selected_color", value: "#363636" },
            { tag: "default_selected_color_intense", value: "#0f4259" },
            { tag: "default_selected_color_intense_opaque", value: "#26a5de" },
            { tag: "bevel_dark_color", value: "#191919" },
            { tag: "bevel_light_color", value: "#3c3c3c" },
            { tag: "checkbox_color", value: "#1e7c46" },
            { tag: "on_indicator_color", value: "#7cfc00" },
            { tag: "off_indicator_color", value: "#696969" },
            { tag: "flowControlDefaultColor", value: "#333333" },
            { tag: "fermataColor", value: "#6e3493" },
            { tag: "repeatColor", value: "#daa520" },
            { tag: "vampColor", value: "#00bfff" },
            { tag: "transposeColor", value: "#e9e900" },
            { tag: "clickColor", value: "#00ab92" },
            { tag: "caesuraColor", value: "#dc143c" },
        ]
    }

    // "#rrggbb" from toString() also proves the colour is fully opaque.
    function test_colors(data) {
        compare(theme[data.tag].toString(), data.value)
        compare(other[data.tag].toString(), data.value)
    }

    function test_fonts_data() {
        return [
            { tag: "default_font", pixelSize: 14, bold: false },
            { tag: "small_font", pixelSize: 11, bold: false },
            { tag: "heavy_label", pixelSize: 14, bold: true },
            { tag: "default_mobile_font", pixelSize: 19, bold: false },
            { tag: "heavy_mobile_font", pixelSize: 19, bold: true },
            { tag: "mobile_label_font", pixelSize: 25, bold: false },
        ]
    }

    function test_fonts(data) {
        for (const instance of [theme, other]) {
            compare(instance[data.tag].pixelSize, data.pixelSize)
            compare(instance[data.tag].bold, data.bold)
            compare(instance[data.tag].family, Qt.application.font.family)
        }
    }

    function test_bevelWidth() {
        compare(theme.bevel_width, 1)
        compare(other.bevel_width, 1)
    }
}
