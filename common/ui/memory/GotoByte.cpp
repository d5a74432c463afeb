/*
 * Runs the one modeless Go To Byte dialog. openFor creates it when frmGoTo is null and on every
 * call writes GoToMaxAddress and GoToTarget, so a command from a second window retargets a dialog
 * that is already open. An event filter drops keys that cannot belong in an edit. Each edit's
 * change handler writes the other edit's text and clamps it at the maximum. OK reads the decimal
 * edit, clamps once more and moves the target grid. Closing deletes the dialog, which nulls
 * frmGoTo for the next openFor.
 */
#include "ui/memory/GotoByte.h"

#include "ui/blocks/TypedNumbers.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/memory/MemoryGrid.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

// A guarded pointer: it turns null by itself once a close deletes the dialog (WA_DeleteOnClose
// below), and that is how openFor knows to build a new one.
QPointer<TfrmGoTo> frmGoTo;
int GoToMaxAddress = 0;
// Guarded as well, so if the grid is deleted while the dialog stays open, OK finds no target and
// moves nothing.
QPointer<MemoryEditor> GoToTarget;

namespace {
// Accepts digits and the codes of backspace, tab and return. eventFilter only asks about printable
// characters, so in practice it decides on digits alone.
bool isDecimalKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 8 || u == 9 || u == 13 || (u >= '0' && u <= '9');
}
} // namespace

TfrmGoTo::TfrmGoTo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(QStringLiteral("Go To Byte..."));
    // Each close deletes the dialog, so typed texts do not carry over to the next openFor.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lblHex_ = new QLabel(QStringLiteral("Hexadecimal"), this);
    lblHex_->setObjectName(QStringLiteral("lblHex"));
    edtHex = new QLineEdit(this);
    edtHex->setObjectName(QStringLiteral("edtHex"));
    // Four hex digits and five decimal ones hold every address up to 0xFFFF, which is 65535.
    limitTyping(edtHex, {.characters = 4});
    lblDecimal_ = new QLabel(QStringLiteral("Decimal"), this);
    lblDecimal_->setObjectName(QStringLiteral("lblDecimal"));
    edtDecimal = new QLineEdit(this);
    edtDecimal->setObjectName(QStringLiteral("edtDecimal"));
    limitTyping(edtDecimal, {.characters = 5});
    edtNote = new QLabel(this);
    edtNote->setObjectName(QStringLiteral("edtNote"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblHex_, 0, 0);
    grid->addWidget(edtHex, 0, 1);
    grid->addWidget(lblDecimal_, 1, 0);
    grid->addWidget(edtDecimal, 1, 1);
    grid->addWidget(edtNote, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Both edits' key presses pass through eventFilter before the edits see them.
    edtHex->installEventFilter(this);
    edtDecimal->installEventFilter(this);
    // Each edit's change handling runs for the user's own typing only, so the text one writes
    // into the other never starts the other's.
    connect(edtHex, &QLineEdit::textEdited, this, &TfrmGoTo::edtHexChange);
    connect(edtDecimal, &QLineEdit::textEdited, this, &TfrmGoTo::edtDecimalChange);
    connect(ok, &QPushButton::clicked, this, &TfrmGoTo::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmGoTo::CancelBtnClick);
}

TfrmGoTo::~TfrmGoTo() = default;

TfrmGoTo* TfrmGoTo::openFor(MemoryEditor* target, int maxAddress, QWidget* parent) {
    // The parent counts only when the dialog is built; a dialog that is still open keeps its first
    // parent.
    if (!frmGoTo)
        frmGoTo = new TfrmGoTo(parent);
    GoToMaxAddress = maxAddress;
    GoToTarget = target;
    frmGoTo->show();
    frmGoTo->raise();
    frmGoTo->activateWindow();
    return frmGoTo;
}

void TfrmGoTo::showEvent(QShowEvent* event) {
    // GoToMaxAddress is read on each show, so the note gives the maximum that openFor set just
    // before show().
    edtNote->setText(QStringLiteral("Note: maximum address = 0x") +
                     hexByte(static_cast<std::uint32_t>(GoToMaxAddress), 4));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // adjustSize runs first so the dialog has its final size, which makes the centring
        // correct. Centring uses the primary screen's available area; with no screen the dialog
        // stays where the window system put it.
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

bool TfrmGoTo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == edtHex || watched == edtDecimal)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only single printable characters typed without Ctrl or Alt are checked, so editing keys,
        // arrows and shortcuts such as Ctrl+V reach the edit unchanged.
        if (text.size() == 1 && text[0].isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool pass = watched == edtHex ? isHexKey(text[0]) : isDecimalKey(text[0]);
            // Returning true swallows the key, so the edit never shows the character.
            if (!pass)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmGoTo::edtHexChange(const QString& typed) {
    // The edit shows upper case only.
    const QString text = typed.toUpper();
    if (text != typed) {
        // setText moves the cursor to the end, so the position is saved and put back; typing in
        // the middle then continues where it was.
        const int cursor = edtHex->cursorPosition();
        edtHex->setText(text);
        edtHex->setCursorPosition(cursor);
    }
    // A cleared hex edit stands for address 0. A cleared decimal edit instead clears the hex edit
    // (see edtDecimalChange).
    if (text.isEmpty()) {
        edtDecimal->setText(QStringLiteral("0"));
        return;
    }
    const auto parsed = parseHexOrComplain(text, this);
    // When the text is refused, the decimal edit keeps its old value.
    if (!parsed)
        return;
    std::int64_t value = *parsed;
    // Example: with GoToMaxAddress 32767, typing 8000 gives 32768, so the hex edit is set back to
    // the maximum and the decimal edit shows 32767.
    if (value > GoToMaxAddress) {
        const QString max = hexByte(static_cast<std::uint32_t>(GoToMaxAddress), 4);
        dialogs().inform(this, QStringLiteral("Maximum address = ") + max);
        edtHex->setText(max);
        value = GoToMaxAddress;
    }
    edtDecimal->setText(QString::number(value));
}

void TfrmGoTo::edtDecimalChange(const QString& text) {
    if (text.isEmpty()) {
        edtHex->clear();
        return;
    }
    bool ok = false;
    qint64 value = text.toLongLong(&ok);
    // The filter lets only digits be typed, but pasted text can still fail here; the hex edit then
    // keeps its value.
    if (!ok) {
        dialogs().error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    // Example: with a maximum of 2047, typing 3000 informs the user, sets the decimal edit to 2047
    // and the hex edit to the four-digit hex of 2047.
    if (value > GoToMaxAddress) {
        dialogs().inform(this,
                         QStringLiteral("Maximum address = ") + QString::number(GoToMaxAddress));
        edtDecimal->setText(QString::number(GoToMaxAddress));
        value = GoToMaxAddress;
    }
    edtHex->setText(hexByte(static_cast<std::uint32_t>(value), 4));
}

void TfrmGoTo::OKBtnClick() {
    // The decimal edit is the one read because both handlers keep it in step with the hex edit. An
    // empty edit fails toLongLong and gives the error.
    const QString text = edtDecimal->text();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0) {
        dialogs().error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    if (MemoryEditor* target = GoToTarget.data()) {
        // Clamped again because openFor may have lowered GoToMaxAddress for another window after
        // the value was typed. moveTo then also ignores an address past the image.
        const qint64 address = std::min<qint64>(value, GoToMaxAddress);
        target->moveTo(static_cast<std::size_t>(address));
        target->stgMemory()->setFocus();
    }
    // The dialog closes, and so deletes itself, whether or not a target was left to move.
    close();
}

void TfrmGoTo::CancelBtnClick() {
    close();
}
