import QtQuick

// Logs the signals it watches in the order they come, each as "name(arg, ...)", so that
// a test compares the order and the arguments of everything a window emitted at once.
// It lets go of its targets when it goes, since a target may outlive it.
QtObject {
    property var log: []
    property var connections: []

    function watch(target, names) {
        for (const name of names) {
            const record = function () {
                const args = Array.prototype.slice.call(arguments).map(String)
                log.push(name + "(" + args.join(", ") + ")")
            }
            target[name].connect(record)
            connections.push({ target: target, name: name, record: record })
        }
    }

    function clear() {
        log = []
    }

    Component.onDestruction: {
        for (const connection of connections) {
            const signal = connection.target ? connection.target[connection.name] : undefined
            if (signal)
                signal.disconnect(connection.record)
        }
    }
}
