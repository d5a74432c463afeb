/*
 * Builds the About dialog and keeps it up to date. The constructor reads the maker's addresses
 * from the frame's settings, creates the labels and layout, and sizes the dialog. FormShow later
 * fills in the version and asks the active adapter for its firmware revision, resizing the dialog
 * after each change of text. The link labels are plain QLabels made clickable through this
 * dialog's event filter, which recolours them on hover and sends a button release to the matching
 * click slot; that slot rebuilds its target from the stored addresses.
 */
#include "ui/frame/AboutBox.h"

#include "link/Frames.h"
#include "link/Transaction.h"
#include "ui/frame/MainFrame.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char* const linkColour = "#0000FF";  // clBlue
const char* const hoverColour = "#008000"; // clGreen

// Replaces the label's whole style sheet on each call, so switching colours keeps the underline
// and leaves no earlier colour behind.
void setLinkColour(QLabel* label, const char* colour) {
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; text-decoration: underline; }")
                             .arg(QLatin1String(colour)));
}

QPixmap logo() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x3C, 0x4A, 0x5C));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setPen(QPen(QColor(0xE8, 0xEC, 0xF1), 3));
    for (int i = 0; i < 3; ++i) // a bus of three lines with taps
        painter.drawLine(14, 20 + i * 12, 50, 20 + i * 12);
    painter.setBrush(QColor(0x6F, 0xB3, 0xE0));
    painter.drawEllipse(QPointF(24, 20), 4, 4);
    painter.drawEllipse(QPointF(40, 32), 4, 4);
    painter.drawEllipse(QPointF(30, 44), 4, 4);
    return pixmap;
}
} // namespace

AboutBoxBase::AboutBoxBase(MainFrame& frame, const AboutBoxSpec& setup, QWidget* parent)
    : QDialog(parent), frame_(frame), setup_(setup) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(setup.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);

    // The addresses are read only here; the URL getters rebuild their targets from these members,
    // so the shown texts and the opened targets come from the same values.
    QSettings settings(frame.registryOrganisation(), frame.registryApplication());
    settings.beginGroup(QStringLiteral("Maker"));
    web_ = settings.value(QStringLiteral("WebAddress")).toString().trimmed();
    // Trailing slashes are stripped so that the paths appended by shopUrl and downloadsUrl start
    // with exactly one slash; an address ending in two slashes loses both.
    while (web_.endsWith(QLatin1Char('/')))
        web_.chop(1);
    sales_ = settings.value(QStringLiteral("SalesMail")).toString().trimmed();
    support_ = settings.value(QStringLiteral("SupportMail")).toString().trimmed();
    const QString telephone = settings.value(QStringLiteral("OrderTelephone")).toString().trimmed();

    // Every label is parented to the dialog, which owns and deletes it, and gets an object name by
    // which it can be looked up.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    imgLogo = label("imgLogo", QString());
    imgLogo->setPixmap(logo());
    Version = label("Version", QStringLiteral("Version"));
    lblFirmware = label("lblFirmware", QStringLiteral("Firmware Version:"));
    lblOrders = label("lblOrders", QStringLiteral("Orders: "));
    lblEmail = label("lblEmail", QStringLiteral("Email:"));
    lblTechnical = label("lblTechnical", QStringLiteral("Technical support: "));
    lblUpdates = label("lblUpdates", QStringLiteral("Product Updates:"));
    // This line is shown only when a telephone number is set; with none, its grid row stays empty.
    lblFax = label("lblFax", QStringLiteral("Orders: ") + telephone);
    lblFax->setVisible(!telephone.isEmpty());
    lblNotice =
        label("lblNotice", QStringLiteral("Copyright \u00a9 Quorvel. All rights reserved."));
    lblNotice->setAlignment(Qt::AlignHCenter);

    // The shop and downloads labels show their full URLs, while the mail labels show bare
    // addresses; the mailto form is built only on a click.
    lblOrder = addLink(lblOrders, "lblOrder", shopUrl());
    lblSales = addLink(lblEmail, "lblSales", sales_);
    lblSupport = addLink(lblTechnical, "lblSupport", support_);
    lblUpdate = addLink(lblUpdates, "lblUpdate", downloadsUrl());

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QLatin1String(setup.okName));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &AboutBoxBase::btnOKClick);

    auto* head = new QHBoxLayout;
    head->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* versions = new QVBoxLayout;
    versions->addWidget(Version);
    versions->addWidget(lblFirmware);
    versions->addStretch();
    head->addLayout(versions, 1);

    // Captions go in column 0 and links in column 1, in rows 0 to 3; the telephone line then spans
    // both columns in row 4.
    auto* links = new QGridLayout;
    const std::pair<QLabel*, QLabel*> rows[] = {{lblOrders, lblOrder},
                                                {lblEmail, lblSales},
                                                {lblTechnical, lblSupport},
                                                {lblUpdates, lblUpdate}};
    int row = 0;
    for (const auto& [caption, link] : rows) {
        links->addWidget(caption, row, 0);
        links->addWidget(link, row++, 1);
    }
    links->addWidget(lblFax, row, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(links);
    layout->addWidget(lblNotice);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    // The dialog is sized here so that it is fixed from its first showing; FormShow sizes it again
    // once its texts change.
    fitToTexts();
}

int AboutBoxBase::captionRoom() const {
    // Title bars draw the caption in a bold, often larger font, with the window's buttons and
    // an icon beside it.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    // The 140 pixels leave room for the icon and buttons beside the caption; a caption whose bold,
    // enlarged text is 200 pixels wide gives 340.
    return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 140;
}

void AboutBoxBase::fitToTexts() {
    // Activating the layout first makes its size hint reflect the labels' current texts and
    // visibility rather than those of the last layout pass.
    layout()->activate();
    const QSize hint = layout()->sizeHint();
    // The width is the largest of the three values: a hint of 300 and a caption room of 340 give
    // 360, the minimum. The height is the hint's own.
    setFixedSize(std::max({hint.width(), captionRoom(), MinimumWidth}), hint.height());
}

// Makes a clickable label beside `caption`, and the dialog's event filter gives it hover colours
// and clicks. An empty text hides both the label and its caption, so no empty row shows.
QLabel* AboutBoxBase::addLink(QLabel* caption, const char* name, const QString& text) {
    auto* link = new QLabel(text, this);
    link->setObjectName(QLatin1String(name));
    link->setCursor(Qt::PointingHandCursor);
    setLinkColour(link, linkColour);
    link->installEventFilter(this);
    link->setVisible(!text.isEmpty());
    caption->setVisible(!text.isEmpty());
    return link;
}

// Each target is empty when its setting is empty, and openLink treats an empty target as nothing
// to open.
QString AboutBoxBase::shopUrl() const {
    return web_.isEmpty() ? QString() : web_ + QStringLiteral("/shop/");
}

QString AboutBoxBase::downloadsUrl() const {
    return web_.isEmpty() ? QString() : web_ + QStringLiteral("/manuals-and-downloads/");
}

QString AboutBoxBase::salesUrl() const {
    return sales_.isEmpty() ? QString() : QStringLiteral("mailto:") + sales_;
}

QString AboutBoxBase::supportUrl() const {
    return support_.isEmpty() ? QString() : QStringLiteral("mailto:") + support_;
}

// Sets the texts that the constructor leaves at their placeholders, using setup_ and whichever
// adapter is present when this runs.
void AboutBoxBase::FormShow() {
    if (setup_.version.isEmpty())
        Version->setText(QStringLiteral("No version information found"));
    else
        Version->setText(QStringLiteral("Software Version:  ") + setup_.version);
    fitToTexts();

    // With no adapter listed, the firmware label keeps its placeholder text; the same holds when
    // the query ends in any answer other than Complete.
    AdapterLink& link = frame_.link();
    if (link.deviceCount() == 0)
        return;
    // Read as two bytes, of which byte 0 is the revision; only a revision byte that arrived is
    // shown.
    std::vector<std::uint8_t> reply;
    if (adapterQuery(link, Frame::command(Cmd::FirmwareRevision), RevisionAsked, 1, reply) !=
        AdapterAnswer::Complete)
        return;
    // The high nibble is the major number and the low nibble the minor: a revision byte of 0x19
    // gives 1 and 9, shown as Firmware Revision: 1.9.
    const std::uint8_t revision = reply[0];
    lblFirmware->setText(
        QStringLiteral("Firmware Revision: %1.%2").arg(revision >> 4).arg(revision & 0x0F));
    // The dialog is resized again because the revision text may be wider than the placeholder.
    fitToTexts();
}

void AboutBoxBase::btnOKClick() {
    accept();
}

namespace {
// An empty target, which comes from an address that is not set, opens nothing.
void openLink(const QString& url) {
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl(url));
}
} // namespace

void AboutBoxBase::lblOrderClick() {
    openLink(shopUrl());
}
void AboutBoxBase::lblSalesClick() {
    openLink(salesUrl());
}
void AboutBoxBase::lblSupportClick() {
    openLink(supportUrl());
}
void AboutBoxBase::lblUpdateClick() {
    openLink(downloadsUrl());
}

void AboutBoxBase::lblMouseEnter(QLabel* label) {
    setLinkColour(label, hoverColour);
}

void AboutBoxBase::lblMouseLeave(QLabel* label) {
    setLinkColour(label, linkColour);
}

// Only the four link labels have this dialog as their filter. Enter and Leave recolour the label
// and then pass on to QDialog, while a release opens the label's target and is consumed by
// returning true.
bool AboutBoxBase::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label) {
        switch (event->type()) {
        case QEvent::Enter:
            lblMouseEnter(label);
            break;
        case QEvent::Leave:
            lblMouseLeave(label);
            break;
        case QEvent::MouseButtonRelease:
            // A release of any mouse button opens the link.
            if (label == lblOrder)
                lblOrderClick();
            else if (label == lblSales)
                lblSalesClick();
            else if (label == lblSupport)
                lblSupportClick();
            else if (label == lblUpdate)
                lblUpdateClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
