import QtQuick

// The mixer page of the edit panel, sized by its page: empty until the mixer's controls
// arrive.
Item {
}
