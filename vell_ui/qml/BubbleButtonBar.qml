import QtQuick

// A black strip with a drop shadow holding bubble buttons side by side; the black
// between them shows as thin separators.
Item {
    id: bar

    default property alias contents: row.data
    property int pad: 0
    property int borderSize: 1
    property int shadowOffsetSize: 2

    implicitWidth: row.implicitWidth + pad
    implicitHeight: row.implicitHeight + pad

    BoxShadow {
        x: strip.x
        y: strip.y
        width: strip.width
        height: strip.height
        horizontalOffset: bar.shadowOffsetSize
        verticalOffset: bar.shadowOffsetSize
        radius: 8
        color: "#44000000"
    }
    Rectangle {
        id: strip
        objectName: "strip"
        x: bar.pad / 2
        y: bar.pad / 2
        width: row.implicitWidth + 2 * bar.borderSize
        height: row.implicitHeight + 2 * bar.borderSize
        color: "black"
        border.color: "black"
        border.width: bar.borderSize

        Row {
            id: row
            x: bar.borderSize
            y: bar.borderSize
            spacing: 1
        }
    }
}
