/*
 * Builds the modal power warning: a read-only, unwrapped memo holding the note, a check box preset
 * to checked, OK and an optional Cancel. The memo is sized from its font so the whole note fits
 * with both scroll bars off. OK copies the check box into the frame's ShowWarning and accepts.
 * Cancel and the close button reject without touching it.
 */
#include "ui/frame/PowerWarning.h"

#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QStringList& powerWarningLines() {
    // Built once on first call. The empty QString becomes the blank second line when the lines are
    // joined with newlines.
    static const QStringList lines{
        QStringLiteral("Important note:"),
        QString(),
        QStringLiteral("The total current used by the hardware and "),
        QStringLiteral("your target system cannot exceed 100mA."),
        QStringLiteral("The hardware uses approximately 60mA, "),
        QStringLiteral("therefore, you can use up to 40mA for your "),
        QStringLiteral("target application."),
        QStringLiteral("It is up to you to ensure that the current limits are "),
        QStringLiteral("not exceeded."),
    };
    return lines;
}

PowerWarningDialog::PowerWarningDialog(MainFrame& frame, const PowerWarningSpec& setup,
                                       QWidget* parent)
    : QDialog(parent), frame_(frame) {
    setObjectName(QStringLiteral("dlgWarning"));
    setWindowTitle(QStringLiteral("Warning !"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(powerWarningLines().join(QLatin1Char('\n')));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics(Memo1->font());
    // The width is measured on the note's longest line (index 7) plus margin. The height is one
    // line spacing per line plus margin, so nothing is cut although the memo cannot scroll.
    Memo1->setFixedSize(metrics.horizontalAdvance(powerWarningLines()[7]) + 24,
                        metrics.lineSpacing() * static_cast<int>(powerWarningLines().size()) + 16);

    chbShow = new QCheckBox(QStringLiteral("Open each time Power is enabled"), this);
    chbShow->setObjectName(QStringLiteral("chbShow"));
    chbShow->setChecked(true);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    // The object names come from the caller's spec, so each program gives its buttons its own
    // names.
    okButton->setObjectName(QLatin1String(setup.okName));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &PowerWarningDialog::OKBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    // A null cancelName leaves cancelButton null, and the row holds only OK, pushed right by the
    // stretch.
    if (setup.cancelName) {
        cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        cancelButton->setObjectName(QLatin1String(setup.cancelName));
        connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancelButton);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(chbShow);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, which matches the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PowerWarningDialog::OKBtnClick() {
    // This is the only place the dialog writes ShowWarning. Unchecking the box stops later
    // warnings.
    frame_.ShowWarning = chbShow->isChecked();
    accept();
}
