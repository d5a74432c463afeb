#pragma once
// The register help of the Agile I/O expander windows: a modal dialog (objectName
// "dlgOutputRegisters") 320 pixels wide on a cream background, centred on the screen, with a
// few lines of HTML text and one centred "Close" button. Each help button's Tag picks a topic:
// its caption, height in pixels and lines; a Tag without a topic shows the dialog with an empty
// text (and no caption of its own).

#include <QDialog>

#include <array>
#include <span>

class QLabel;

namespace kelmora {

struct HelpTopic {
    const char* caption;
    int height;
    std::array<const char*, 8> lines{}; // HTML, bold markup allowed; unused lines null
};

class TdlgOutputRegisters : public QDialog {
    Q_OBJECT
public:
    explicit TdlgOutputRegisters(QWidget* parent);
    // Clears the text, then sets caption, height and lines of `topics[tag]` when there is one.
    void showTopic(std::span<const HelpTopic> topics, int tag);

    QLabel* text = nullptr;
};

// Shows topic `tag` of `topics` modally (through the dialog seam).
void showRegisterHelp(QWidget* parent, std::span<const HelpTopic> topics, int tag);

} // namespace kelmora
