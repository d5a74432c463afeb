#pragma once
// The frame window's status bar: panels of HTML text that keep their exact text and render it
// with the colour names mapped, and one progress panel.

#include <QLabel>
#include <QStatusBar>

#include <vector>

class QProgressBar;

struct PanelSpec {
    const char* name; // MessagePanel, ProgressPanel, ...
    int width;        // pixels; -1 = the rest of the bar
    bool progress;    // a progress bar instead of text
    const char* startText;
};

// The panels of the I2C program's frame window.
const std::vector<PanelSpec>& i2cPanels();

// Renders a panel text of the form <P align="center"><FONT color="clRed">...</FONT> with the
// colour names mapped to HTML colours.
QString renderPanelHtml(const QString& panelText);

class HtmlPanel : public QLabel {
    Q_OBJECT
public:
    explicit HtmlPanel(QWidget* parent = nullptr);
    void setPanelText(const QString& text);
    const QString& panelText() const { return text_; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString text_;
};

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(const std::vector<PanelSpec>& panels, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(widgets_.size()); }
    // A new text shows at once, as does refresh(): a window's long work shows each status as it
    // comes. While the bar's paints are held, both only mark the bar for its next paint instead.
    void setPanelText(int index, const QString& text);
    void refresh();
    // Work that writes many texts in a row that nobody needs to see one by one (a program's start,
    // which chooses every adapter in turn) holds the bar's paints: the bar is painted once, with
    // the texts of the moment, when the event loop comes to its pending paint. Holds nest.
    // Exposes and resizes paint the bar as ever.
    void holdPaints() { ++paintsHeld_; }
    void releasePaints() { --paintsHeld_; }
    bool paintsHeld() const { return paintsHeld_ > 0; }
    QString panelText(int index) const;
    void setPanelWidth(int index, int width);
    int panelWidth(int index) const;
    QProgressBar* progressBar() const { return progress_; }
    QWidget* panel(int index) const { return widgets_.at(static_cast<std::size_t>(index)); }

signals:
    void panelDoubleClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> widgets_;
    std::vector<int> widths_;
    QProgressBar* progress_ = nullptr;
    int paintsHeld_ = 0;
};
