#pragma once
// The About box both programs share: the software version of the build, the firmware revision
// of the active adapter, and the maker's links. The maker's addresses are settings of the
// program (QSettings of the frame's key, group "Maker"), empty unless set; a link whose address
// is empty is hidden with its caption:
//   Maker/WebAddress      the web site; the shop is <address>/shop/, the downloads page
//                         <address>/manuals-and-downloads/
//   Maker/SalesMail       the sales mail address
//   Maker/SupportMail     the support mail address
//   Maker/OrderTelephone  the order telephone number

#include <QDialog>
#include <QString>

class MainFrame;
class QLabel;
class QPushButton;

struct AboutBoxSpec {
    QString caption;    // "About Kelmora Caldrin"
    const char* okName; // objectName of the OK button
    QString version;    // the build's version; empty: the build has none
};

class AboutBoxBase : public QDialog {
    Q_OBJECT
public:
    AboutBoxBase(MainFrame& frame, const AboutBoxSpec& setup, QWidget* parent = nullptr);

    QLabel* Version = nullptr;
    QLabel* lblFirmware = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblOrders = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblTechnical = nullptr;
    QLabel* lblUpdates = nullptr;
    QLabel* lblFax = nullptr;
    QLabel* lblOrder = nullptr;
    QLabel* lblSales = nullptr;
    QLabel* lblSupport = nullptr;
    QLabel* lblUpdate = nullptr;
    QPushButton* btnOK = nullptr;

    static constexpr int MinimumWidth = 360;
    // The width the title bar needs to show the whole caption.
    int captionRoom() const;

    // The shop, mail and downloads targets the links open (empty when not set).
    QString shopUrl() const;
    QString salesUrl() const;
    QString supportUrl() const;
    QString downloadsUrl() const;

public slots:
    // Fills the version and, when an adapter is listed, asks it for its firmware revision.
    void FormShow();
    void btnOKClick();
    void lblOrderClick();
    void lblSalesClick();
    void lblSupportClick();
    void lblUpdateClick();
    void lblMouseEnter(QLabel* label);
    void lblMouseLeave(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fixed in size, wide enough for every text it shows and for its caption.
    void fitToTexts();
    QLabel* addLink(QLabel* caption, const char* name, const QString& text);

    MainFrame& frame_;
    AboutBoxSpec setup_;
    QString web_, sales_, support_;
};
