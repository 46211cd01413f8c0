// The peer's menu: the same pictures as the app's menu, at about the same sizes.
import QtQuick

Rectangle {
  color: "#bfe6ff"

  Image {
    anchors.fill: parent
    source: assets + "sprites/ui/background_menu.svg"
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectCrop
  }

  Grid {
    anchors.centerIn: parent
    columns: 4
    spacing: parent.height * 0.03

    Repeater {
      model: ["cookies", "counting", "quickfacts", "quickadd", "quicksubtract", "quickmultiply",
              "multidigit", "balance", "compare", "numberline", "farm", "spheres"]

      Column {
        required property string modelData
        required property int index
        spacing: 4
        Image {
          id: picture
          width: root.height * 0.16
          height: width
          sourceSize: Qt.size(width, height)
          source: assets + "sprites/activities/" + modelData + ".svg"
          SequentialAnimation on scale {
            running: animate
            loops: Animation.Infinite
            PauseAnimation { duration: index * 120 }
            NumberAnimation { from: 1.0; to: 1.06; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.06; to: 1.0; duration: 700; easing.type: Easing.InOutQuad }
          }
        }
        Text {
          anchors.horizontalCenter: picture.horizontalCenter
          text: modelData.charAt(0).toUpperCase() + modelData.slice(1)
          font.pixelSize: root.height * 0.03
          font.bold: true
          font.family: "Andika"
          color: "#2b2b3a"
        }
      }
    }
  }
  id: root
}
