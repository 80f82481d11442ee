import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage

    ListModel {
        id: names
        ListElement { displayname: "Accordion"; value: 21 }
        ListElement { displayname: "Acoustic Grand Piano"; value: 0 }
        ListElement { displayname: "Bass"; value: 32 }
    }
    ListModel { id: empty }

    FontMetrics {
        id: metrics
        font.pixelSize: 13
    }
    FontMetrics {
        id: largeMetrics
        font.pixelSize: 26
    }

    TestCase {
        name: "TextWidths"

        function test_theWidestTextOfARole_data() {
            return [
                { tag: "the widest name, not the first or the last", model: names, role: "displayname",
                  widest: "Acoustic Grand Piano" },
                { tag: "a role the model does not have", model: names, role: "name", widest: "" },
                { tag: "a model without rows", model: empty, role: "displayname", widest: "" },
                { tag: "no model", model: null, role: "displayname", widest: "" },
            ]
        }

        function test_theWidestTextOfARole(data) {
            const expected = data.widest === "" ? 0 : Math.ceil(metrics.advanceWidth(data.widest))
            compare(TextWidths.widest(data.model, data.role, metrics.font), expected)
        }

        // The rows sharing a list measure it once; a change of the list is measured again.
        function test_aChangedListIsMeasuredAgain() {
            const list = createTemporaryQmlObject("import QtQuick; ListModel { ListElement { displayname: \"Bass\" } }",
                                                  stage)
            compare(TextWidths.widest(list, "displayname", metrics.font), Math.ceil(metrics.advanceWidth("Bass")))
            list.append({ displayname: "Acoustic Grand Piano" })
            compare(TextWidths.widest(list, "displayname", metrics.font),
                    Math.ceil(metrics.advanceWidth("Acoustic Grand Piano")))
            list.setProperty(1, "displayname", "Contrabassoon")
            compare(TextWidths.widest(list, "displayname", metrics.font), Math.ceil(metrics.advanceWidth("Contrabassoon")))
            list.remove(1)
            compare(TextWidths.widest(list, "displayname", metrics.font), Math.ceil(metrics.advanceWidth("Bass")))
            list.clear()
            compare(TextWidths.widest(list, "displayname", metrics.font), 0)
        }

        function test_itIsMeasuredInTheGivenFont() {
            const small = TextWidths.widest(names, "displayname", metrics.font)
            const large = TextWidths.widest(names, "displayname", largeMetrics.font)
            verify(small > 0)
            compare(large, Math.ceil(largeMetrics.advanceWidth("Acoustic Grand Piano")))
            verify(large > small)
        }
    }
}
