import QtQuick

// Placeholder of the marker tool window item under its final name.
Item {
    visible: false
}
