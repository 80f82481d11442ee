import QtQuick

// The raised edge of BasicBevel under a second name.
BasicBevel {}
