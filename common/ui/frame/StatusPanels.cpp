/*
 * Builds the frame's status bar from a list of panel specs. Text specs become HtmlPanel labels
 * that store the raw text and display it with colour names replaced, and a progress spec becomes a
 * bar that paints itself. StatusPanels keeps widgets and widths in parallel vectors in spec order,
 * and that index is what setPanelText, setPanelWidth, panelText and panelDoubleClicked use. A text
 * change or refresh paints at once unless a paint hold is active. During a hold it only schedules
 * the bar's next paint.
 */
#include "ui/frame/StatusPanels.h"

#include <algorithm>

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStaticText>

namespace {

// The progress panel: a sunken panel like its neighbours, filled from the left in the highlight
// colour, the percentage centred. A 64 KB transfer moves it a hundred times while nothing else of
// the window repaints, so it paints itself plainly instead of through the style's bar (gradients,
// rounded frame), which costs about ten times as much.
class PanelProgressBar : public QProgressBar {
public:
    explicit PanelProgressBar(QWidget* parent) : QProgressBar(parent) {
        // Every pixel is painted here: nothing beneath needs painting first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The sunken edge: dark above and left, light below and right.
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), palette().dark());
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), palette().dark());
        painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), palette().light());
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), palette().light());
        const QRect inner = r.adjusted(1, 1, -1, -1);
        painter.fillRect(inner, palette().base());
        // The arithmetic is done in qint64 so that max − min and value × width cannot overflow
        // int. For example, range 0..100, value 40 and an inner width of 98 give 40·98/100 = 39 px
        // filled. An empty range fills nothing.
        const qint64 span = static_cast<qint64>(maximum()) - minimum();
        const int filled = span > 0 ? static_cast<int>((static_cast<qint64>(value()) - minimum()) *
                                                       inner.width() / span)
                                    : 0;
        // The clamp keeps the chunk inside the panel for values outside the range.
        const QRect chunk(inner.topLeft(),
                          QSize(std::clamp(filled, 0, inner.width()), inner.height()));
        painter.fillRect(chunk, palette().highlight());
        if (!isTextVisible())
            return;
        // The percentages are laid out once each.
        if (font() != textFont_ || minimum() != textMinimum_ || maximum() != textMaximum_) {
            textFont_ = font();
            textMinimum_ = minimum();
            textMaximum_ = maximum();
            texts_.clear();
        }
        // The cache is keyed by value, so each percentage is laid out once and then reused for
        // every later paint.
        auto it = texts_.find(value());
        if (it == texts_.end()) {
            QStaticText laidOut(text());
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), textFont_);
            it = texts_.insert(value(), laidOut);
        }
        const QSizeF size = it->size();
        // Centres the prepared text within the panel's inner area.
        const QPointF at(inner.x() + (inner.width() - size.width()) / 2.0,
                         inner.y() + (inner.height() - size.height()) / 2.0);
        painter.setFont(textFont_);
        // The text reads in the highlight's own text colour where the chunk lies under it.
        if (chunk.right() < at.x() + size.width()) {
            painter.setPen(palette().color(QPalette::Text));
            if (chunk.right() >= at.x())
                painter.setClipRect(inner.adjusted(chunk.width(), 0, 0, 0));
            painter.drawStaticText(at, *it);
        }
        // The part of the text over the chunk is drawn again, clipped to the chunk, in the
        // highlighted text colour.
        if (chunk.right() >= at.x()) {
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.setClipRect(chunk);
            painter.drawStaticText(at, *it);
        }
    }

private:
    QFont textFont_;
    int textMinimum_ = 0;
    int textMaximum_ = 0;
    QHash<int, QStaticText> texts_; // by value, for the range and font above
};

} // namespace

// Built once, and the indices follow this order: 3 and 4 are the supply panels. Width 0 gives the
// progress panel a fixed zero width, which setPanelWidth hides. Width −1 lets ClockPanel take the
// rest of the bar.
const std::vector<PanelSpec>& i2cPanels() {
    static const std::vector<PanelSpec> panels{
        {"MessagePanel", 250, false, ""},
        {"ProgressPanel", 0, true, ""},
        {"HardwarePanel", 180, false,
         "<P align=\"center\"><FONT color=\"clRed\">Hardware Not Detected</FONT>"},
        {"Supply3V3Panel", 60, false, "<P align=\"center\"><FONT color=\"clGray\">3.3V Off</FONT>"},
        {"Supply5VPanel", 60, false, "<P align=\"center\"><FONT color=\"clGray\">5.0V Off</FONT>"},
        {"ClockPanel", -1, false, "<P align=\"center\"><FONT color=\"clGray\">100 kHz</FONT>"},
    };
    return panels;
}

QString renderPanelHtml(const QString& panelText) {
    static const struct {
        const char* name;
        const char* html;
    } colours[] = {{"clGreen", "#008000"}, {"clRed", "#FF0000"},   {"clGray", "#808080"},
                   {"clBlue", "#0000FF"},  {"clWhite", "#FFFFFF"}, {"clBlack", "#000000"},
                   {"clYellow", "#FFFF00"}};
    QString html = panelText;
    // Only quoted names are replaced, e.g. "clRed" becomes "#FF0000", so the same word in the
    // visible text stays as written.
    for (const auto& c : colours)
        html.replace(QStringLiteral("\"%1\"").arg(QLatin1String(c.name)),
                     QStringLiteral("\"%1\"").arg(QLatin1String(c.html)));
    // Texts with leading or trailing blanks keep them.
    html.replace(QStringLiteral("> "), QStringLiteral(">&nbsp;"));
    html.replace(QStringLiteral(" </"), QStringLiteral("&nbsp;</"));
    return html;
}

HtmlPanel::HtmlPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void HtmlPanel::setPanelText(const QString& text) {
    // The raw text is compared, so an unchanged text causes neither re-rendering nor a paint
    // request.
    if (text == text_)
        return;
    text_ = text;
    setText(renderPanelHtml(text));
}

void HtmlPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The signal comes first, and the base handler still runs afterwards.
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

StatusPanels::StatusPanels(const std::vector<PanelSpec>& panels, QWidget* parent)
    : QStatusBar(parent) {
    setObjectName(QStringLiteral("pnlStatusBar"));
    setSizeGripEnabled(true);
    for (const PanelSpec& layout : panels) {
        QWidget* widget = nullptr;
        // The index is taken before push_back, so it equals the panel's position, which the
        // double-click lambda captures.
        const int index = static_cast<int>(widgets_.size());
        if (layout.progress) {
            progress_ = new PanelProgressBar(this);
            progress_->setRange(0, 100);
            progress_->setValue(0);
            progress_->setTextVisible(true);
            widget = progress_;
        } else {
            auto* label = new HtmlPanel(this);
            label->setPanelText(QString::fromUtf8(layout.startText));
            connect(label, &HtmlPanel::doubleClicked, this,
                    [this, index] { emit panelDoubleClicked(index); });
            widget = label;
        }
        widget->setObjectName(QString::fromLatin1(layout.name));
        // The bar filters each panel's events; the progress bar has no double-click signal, so the
        // filter catches its double clicks.
        widget->installEventFilter(this);
        // Stretch 1 only for width −1, so that panel takes the leftover space and the others keep
        // their own widths.
        addWidget(widget, layout.width < 0 ? 1 : 0);
        widgets_.push_back(widget);
        widths_.push_back(layout.width);
        // Called after push_back because setPanelWidth writes widths_[index].
        setPanelWidth(index, layout.width);
    }
}

void StatusPanels::setPanelText(int index, const QString& text) {
    // qobject_cast yields null for the progress panel, so text calls on it do nothing.
    if (auto* label = qobject_cast<HtmlPanel*>(panel(index))) {
        label->setPanelText(text);
        // A changed text has already asked for the label's next paint.
        if (!paintsHeld())
            label->repaint();
    }
}

void StatusPanels::refresh() {
    // update only schedules a paint; repaint paints before returning.
    if (paintsHeld())
        update();
    else
        repaint();
}

QString StatusPanels::panelText(int index) const {
    if (auto* label = qobject_cast<HtmlPanel*>(panel(index)))
        return label->panelText();
    return {};
}

void StatusPanels::setPanelWidth(int index, int width) {
    // panel() checks the index with at() before widths_ is written through an unchecked subscript.
    QWidget* widget = panel(index);
    widths_[static_cast<std::size_t>(index)] = width;
    // A negative width removes the limits so the stretch decides; 0 fixes the width and hides the
    // panel; a positive width fixes it and shows the panel.
    if (width < 0) {
        widget->setMinimumWidth(0);
        widget->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    widget->setFixedWidth(width);
    widget->setVisible(width > 0);
}

int StatusPanels::panelWidth(int index) const {
    return widths_.at(static_cast<std::size_t>(index));
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    // Only the progress bar's double clicks are handled here, since labels report theirs through
    // HtmlPanel::doubleClicked. The base result is returned, so the event still reaches the panel.
    if (event->type() == QEvent::MouseButtonDblClick && watched == progress_) {
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            if (widgets_[i] == watched)
                emit panelDoubleClicked(static_cast<int>(i));
    }
    return QStatusBar::eventFilter(watched, event);
}
